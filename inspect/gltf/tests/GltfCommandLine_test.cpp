// quarnel-gltf's command line: the values it takes and the exact fault for each bad line.
#include <gtest/gtest.h>

#include "GltfCommandLine.h"

namespace inspect {
namespace {

TEST(GltfCommandLine, TakesBaseOutputAndOptionsInAnyOrder) {
  struct Case {
    std::vector<std::string> args;
    float fps;
    std::optional<std::size_t> bindFrame;
    GltfAxes axes;
    std::size_t maxWeights;
  };
  const Case cases[] = {
      {{"out/wuson", "out/wuson.glb"}, 20.0f, std::nullopt, GltfAxes::Scene, 0},
      {{"--fps", "30", "out/wuson", "out/wuson.GLB", "--bind-frame", "12"}, 30.0f, 12, GltfAxes::Scene, 0},
      {{"out/wuson", "--fps", "12.5", "out/wuson.glb", "--axes", "game", "--max-weights", "4"},
       12.5f, std::nullopt, GltfAxes::Game, 4},
  };
  for (const Case& c : cases) {
    GltfCommandLine line;
    std::string error;
    ASSERT_TRUE(ParseGltfCommandLine(c.args, line, error)) << error;
    EXPECT_EQ(line.baseName, "out/wuson");
    EXPECT_EQ(line.outputPath, c.args[c.args.size() == 2 ? 1 : 3]);
    EXPECT_EQ(line.framesPerSecond, c.fps);
    EXPECT_EQ(line.bindFrame, c.bindFrame);
    EXPECT_EQ(line.axes, c.axes);
    EXPECT_EQ(line.maxWeights, c.maxWeights);
    EXPECT_FALSE(line.help);
  }
}

TEST(GltfCommandLine, HelpWinsOverEverythingElse) {
  const std::vector<std::string> lines[] = {{"--help"}, {"--fps", "x", "-h"}, {"a", "--help", "--nonsense", "b", "c"}};
  for (const std::vector<std::string>& args : lines) {
    GltfCommandLine line;
    std::string error;
    ASSERT_TRUE(ParseGltfCommandLine(args, line, error)) << error;
    EXPECT_TRUE(line.help);
  }
}

TEST(GltfCommandLine, RefusesEachBadLineWithItsOwnMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{}, "needs a base name and an output file"},
      {{"wuson"}, "needs a base name and an output file"},
      {{"wuson", "a.glb", "b.glb"}, "one base name and one output file, not 'b.glb' as well"},
      {{"wuson", "wuson.gltf"}, "the output file's name must end in .glb: wuson.gltf"},
      {{"wuson", "wuson.glb", "--fps"}, "--fps needs a value"},
      {{"wuson", "wuson.glb", "--fps", "0"}, "--fps takes a number of frames per second from 0.001 to 1000, not '0'"},
      {{"wuson", "wuson.glb", "--fps", "-5"}, "--fps takes a number of frames per second from 0.001 to 1000, not '-5'"},
      {{"wuson", "wuson.glb", "--fps", "20x"}, "--fps takes a number of frames per second from 0.001 to 1000, not '20x'"},
      {{"wuson", "wuson.glb", "--fps", "inf"}, "--fps takes a number of frames per second from 0.001 to 1000, not 'inf'"},
      {{"wuson", "wuson.glb", "--bind-frame", "-1"}, "--bind-frame takes a frame number from 0 up, not '-1'"},
      {{"wuson", "wuson.glb", "--bind-frame", "1.5"}, "--bind-frame takes a frame number from 0 up, not '1.5'"},
      {{"wuson", "wuson.glb", "--bind-frame", "99999999999"},
       "--bind-frame takes a frame number from 0 up, not '99999999999'"},
      {{"wuson", "wuson.glb", "--fps", "2e-38"}, "--fps takes a number of frames per second from 0.001 to 1000, not '2e-38'"},
      {{"wuson", "wuson.glb", "--axes", "blender"}, "--axes takes scene or game, not 'blender'"},
      {{"wuson", "wuson.glb", "--max-weights", "0"}, "--max-weights takes a number of weights from 1 up, not '0'"},
      {{"wuson", "wuson.glb", "--frames"}, "unknown option '--frames'"},
  };
  for (const Case& c : cases) {
    GltfCommandLine line;
    std::string error;
    EXPECT_FALSE(ParseGltfCommandLine(c.args, line, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace inspect
