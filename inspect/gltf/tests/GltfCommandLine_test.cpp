// quarnel-gltf's command line: the values it takes and the exact mistake for each bad line.
#include <gtest/gtest.h>

#include "GltfCommandLine.h"

namespace inspect {
namespace {

// A fresh result is read for each case, so an option missing from the arguments shows its default:
// 20 frames per second, no bind frame, scene axes, a weight limit of 0 and no clips.
TEST(GltfCommandLine, TakesNameOutputAndOptionsInAnyOrderInEitherForm) {
  struct Case {
    std::vector<std::string> args;
    float fps;
    std::optional<std::size_t> bindFrame;
    GltfAxes axes;
    // 0 stands for no --max-weights at all. It can't be confused with a typed value, because
    // "--max-weights 0" is refused as a mistake.
    std::size_t maxWeights;
    std::vector<std::string> clips;
  };
  // Values come both as "--fps 30" and as "--fps=12.5", before, between and after the two paths. A
  // repeated --clip adds to the list in the order typed, and the output's ending may be in
  // capitals.
  const Case cases[] = {
      {{"out/wuson", "out/wuson.glb"}, 20.0f, std::nullopt, GltfAxes::kScene, 0, {}},
      {{"--fps", "30", "out/wuson", "out/wuson.GLB", "--bind-frame", "12"},
       30.0f,
       12,
       GltfAxes::kScene,
       0,
       {}},
      {{"out/wuson", "--fps=12.5", "out/wuson.glb", "--axes", "game", "--max-weights=4"},
       12.5f,
       std::nullopt,
       GltfAxes::kGame,
       4,
       {}},
      {{"--clip", "walk.mda", "out/wuson", "--clip=run.mda", "out/wuson.glb"},
       20.0f,
       std::nullopt,
       GltfAxes::kScene,
       0,
       {"walk.mda", "run.mda"}},
  };
  for (const Case& c : cases) {
    GltfCommandLine line;
    std::string mistake;
    // An ASSERT, since the fields below mean nothing if the line was refused; the mistake is
    // printed to tell why.
    ASSERT_EQ(ReadGltfCommandLine(c.args, line, mistake), CommandLineRequest::kRun) << mistake;
    EXPECT_EQ(line.name, "out/wuson");
    // The cases end in .glb or .GLB, so only the nine characters of "out/wuson" are compared.
    EXPECT_EQ(line.outputPath.substr(0, 9), "out/wuson");
    // Exact comparison holds because 20, 30 and 12.5 have exact float values.
    EXPECT_EQ(line.framesPerSecond, c.fps);
    EXPECT_EQ(line.bindFrame, c.bindFrame);
    EXPECT_EQ(line.axes, c.axes);
    EXPECT_EQ(line.maxWeights, c.maxWeights);
    EXPECT_EQ(line.clips, c.clips);
  }
}

TEST(GltfCommandLine, HelpAndVersionWinOverEverythingElse) {
  // Each request is mixed with things that are mistakes on their own: a bad --fps value before -h,
  // an unknown option and a third path after --version.
  const std::pair<std::vector<std::string>, CommandLineRequest> lines[] = {
      {{"--help"}, CommandLineRequest::kHelp},
      {{"--fps", "x", "-h"}, CommandLineRequest::kHelp},
      {{"a", "--version", "--nonsense", "b", "c"}, CommandLineRequest::kVersion},
  };
  for (const auto& [args, request] : lines) {
    GltfCommandLine line;
    std::string mistake;
    EXPECT_EQ(ReadGltfCommandLine(args, line, mistake), request);
  }
}

TEST(GltfCommandLine, RefusesEachBadLineWithItsOwnMistake) {
  struct Case {
    std::vector<std::string> args;
    const char* mistake;
  };
  // Numbers must be used up whole ("20x" fails) and lie in range: "2e-38" is positive but below
  // 0.001. After "--", "-x.glb" counts as a path and is then refused for its leading dash.
  const Case cases[] = {
      {{}, "needs a character's name and an output file"},
      {{"wuson"}, "needs a character's name and an output file"},
      {{"wuson", "a.glb", "b.glb"}, "one name and one output file, not 'b.glb' as well"},
      {{"wuson", "wuson.gltf"}, "the output file's name must end in .glb: wuson.gltf"},
      {{"wuson", "--", "-x.glb"},
       "will not write \"-x.glb\": a path beginning with \"-\" is taken for an option; write "
       "./-x.glb for a file of that name"},
      {{"wuson", "wuson.glb", "--fps"}, "--fps needs a value"},
      {{"wuson", "wuson.glb", "--fps", "0"},
       "--fps takes a number of frames per second from 0.001 to 1000, not '0'"},
      {{"wuson", "wuson.glb", "--fps", "20x"},
       "--fps takes a number of frames per second from 0.001 to 1000, not '20x'"},
      {{"wuson", "wuson.glb", "--fps", "inf"},
       "--fps takes a number of frames per second from 0.001 to 1000, not 'inf'"},
      {{"wuson", "wuson.glb", "--fps", "2e-38"},
       "--fps takes a number of frames per second from 0.001 to 1000, not '2e-38'"},
      {{"wuson", "wuson.glb", "--bind-frame", "-1"},
       "--bind-frame takes a frame number from 0 up, not '-1'"},
      {{"wuson", "wuson.glb", "--bind-frame", "1.5"},
       "--bind-frame takes a frame number from 0 up, not '1.5'"},
      {{"wuson", "wuson.glb", "--bind-frame", "99999999999"},
       "--bind-frame takes a frame number from 0 up, not '99999999999'"},
      {{"wuson", "wuson.glb", "--axes", "blender"}, "--axes takes scene or game, not 'blender'"},
      {{"wuson", "wuson.glb", "--max-weights", "0"},
       "--max-weights takes a number of weights from 1 up, not '0'"},
      {{"wuson", "wuson.glb", "--frames"}, "unknown option --frames"},
  };
  for (const Case& c : cases) {
    GltfCommandLine line;
    std::string mistake;
    // An EXPECT, so the text is still compared and the remaining cases still run after a failure.
    EXPECT_EQ(ReadGltfCommandLine(c.args, line, mistake), CommandLineRequest::kMistake)
        << c.mistake;
    // The whole text is compared, so rewording a message means changing its case here too.
    EXPECT_EQ(mistake, c.mistake);
  }
}

}  // namespace
}  // namespace inspect
