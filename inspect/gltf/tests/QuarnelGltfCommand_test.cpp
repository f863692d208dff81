// The quarnel-gltf command on the converted sample: exact messages and statuses, and outputs
// that leave nothing half-written and spoil no earlier file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "CharacterReader.h"
#include "CommandRun.h"
#include "GltfCommandLine.h"
#include "HostileGameFiles.h"
#include "QuarnelGltf.h"
#include "ScratchFolder.h"

namespace inspect {
namespace {

namespace fs = std::filesystem;

// Runs the command that turns a character's game files into a .glb and checks its status, its two
// output streams and the files it leaves. Most runs call the command's entry function inside the
// test process with string streams; only the out-of-memory test starts the real executable.
// Expected vertex, triangle and frame counts are read from the same game files the command
// converts, while the bone and primitive counts are fixed numbers. Outputs go to a scratch folder
// held by the fixture, so the sample's own files are only read.
const std::string kWalker = std::string(GLTF_TEST_MODELS) + "/walker";

// The command run in this process, as Main.cpp runs it.
CommandRun RunQuarnelGltfHere(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CommandRun run;
  run.status = RunQuarnelGltf(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// GoogleTest builds a new fixture object for each test, so each has its own scratch_ member, and
// several tests can reuse a name such as walker.glb.
class QuarnelGltfCommand : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return scratch_.Path(name); }

  ScratchFolder scratch_;
};

TEST_F(QuarnelGltfCommand, WritesTheGlbAndPrintsWhatItHoldsAndHowFaithfulItIs) {
  const std::string output = Path("walker.glb");
  // Both options show up in the summary line below, so this also checks that the parsed values
  // reach the output.
  const CommandRun run =
      RunQuarnelGltfHere({kWalker, output, "--fps", "12.5", "--bind-frame", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const GameModel model = ReadGameFiles(kWalker).model;
  std::size_t vertices = 0, triangles = 0;
  for (const MeshSurface& surface : model.mesh.surfaces) {
    vertices += surface.vertices.size();
    triangles += surface.triangles.size();
  }
  // Compares the whole first line with its newline. If nothing was printed on a line, find gives
  // npos, npos + 1 wraps to 0 and the empty string fails the comparison.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
            output + ": 14 bones and the weightless joint, 3 primitives, " +
                std::to_string(vertices) + " vertices, " + std::to_string(triangles) +
                " triangles, " + std::to_string(model.animation.frames.size()) +
                " frames at 12.5 per second, rest pose from frame 1, in the scene's axes\n");
  // The leading newline pins the text to the start of a later line; the figure after it is left
  // open.
  EXPECT_NE(run.out.find("\nLargest disagreement of one vertex's weights at rest: "),
            std::string::npos)
      << run.out;
  EXPECT_NE(
      run.out.find("\nLargest distance between the .glb's skinning and the game's placement: "),
      std::string::npos)
      << run.out;
  // A binary glTF file begins with the four ASCII bytes glTF.
  EXPECT_EQ(ReadFileContents(output).substr(0, 4), "glTF");
  EXPECT_EQ(run.err, "");
}

TEST_F(QuarnelGltfCommand, AnswersHelpOnStandardOutput) {
  const CommandRun run = RunQuarnelGltfHere({"--help"});
  EXPECT_EQ(run.status, 0);
  // Only the beginning is compared, so text after the usage does not fail the test.
  EXPECT_EQ(run.out.substr(0, std::string(kGltfUsage).size()), kGltfUsage);
  EXPECT_EQ(run.err, "");
}

TEST_F(QuarnelGltfCommand, AMistakeOnTheCommandLineIsSaidWithAHintAndAnswersTwo) {
  const CommandRun run = RunQuarnelGltfHere({kWalker});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(
      run.err,
      "quarnel-gltf: needs a character's name and an output file\nTry 'quarnel-gltf --help'.\n");
  EXPECT_EQ(run.out, "");
  // The output file is missing here too, yet --version is answered with 0 instead of the mistake
  // above.
  const CommandRun version = RunQuarnelGltfHere({kWalker, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.substr(0, 13), "quarnel-gltf ");
}

TEST_F(QuarnelGltfCommand, EachFailureNamesItsFileWritesNothingAndAnswersOne) {
  const std::string output = Path("out.glb");
  // A folder standing where the output should go makes the write fail.
  fs::create_directory(Path("folder.glb"));
  // Frames count from 0, so the count itself is the first number out of range: with 10 frames the
  // test asks for frame 10 and the message offers 0 to 9.
  const std::size_t frames = ReadGameFiles(kWalker).model.animation.frames.size();
  struct Case {
    std::vector<std::string> args;
    std::string errEnd;  // the last line of what is printed on standard error
  };
  const Case cases[] = {
      {{Path("missing"), output},
       "quarnel-gltf: " + Path("missing") + ".mdm: cannot read: No such file or directory\n"},
      {{kWalker, output, "--bind-frame", std::to_string(frames)},
       "quarnel-gltf: " + kWalker + ".mda: has no frame " + std::to_string(frames) +
           " to take the rest pose from (frames 0 to " + std::to_string(frames - 1) + ")\n"},
      {{kWalker, Path("folder.glb")},
       "quarnel-gltf: " + Path("folder.glb") + ": cannot write: Is a directory\n"},
      {{kWalker, Path("nowhere/out.glb")},
       "quarnel-gltf: " + Path("nowhere/out.glb") + ": cannot write: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunQuarnelGltfHere(c.args);
    EXPECT_EQ(run.status, 1) << c.errEnd;
    // Guards the unsigned subtraction below: with a shorter err it would wrap to a huge position
    // and substr would throw.
    ASSERT_GE(run.err.size(), c.errEnd.size()) << run.err;
    // Only the tail is compared, so a case may print other lines before its error.
    EXPECT_EQ(run.err.substr(run.err.size() - c.errEnd.size()), c.errEnd);
    EXPECT_EQ(run.out, "");
  }
  // Nothing but the folder the test made: no output, no temporary left behind.
  EXPECT_EQ(scratch_.FileNames(), std::vector<std::string>{"folder.glb"});
}

// A game file's path is the character it belongs to: the same file as for its name.
// --json carries the printed figures under the fields docs/inspect.md names.
TEST_F(QuarnelGltfCommand, JsonCarriesThePrintedFigures) {
  // The two runs differ only in output path and --json, so the figures of one can be looked up in
  // the text of the other.
  const CommandRun text = RunQuarnelGltfHere({kWalker, Path("text.glb"), "--max-weights", "4"});
  const CommandRun run =
      RunQuarnelGltfHere({kWalker, Path("json.glb"), "--max-weights", "4", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json figures = nlohmann::json::parse(run.out);
  const GameModel model = ReadGameFiles(kWalker).model;
  std::size_t vertices = 0, triangles = 0;
  for (const MeshSurface& surface : model.mesh.surfaces) {
    vertices += surface.vertices.size();
    triangles += surface.triangles.size();
  }
  EXPECT_EQ(figures.at("output"), Path("json.glb"));
  EXPECT_EQ(figures.at("bones"), 14);
  EXPECT_EQ(figures.at("weightlessJoint"), true);
  EXPECT_EQ(figures.at("primitives"), 3);
  EXPECT_EQ(figures.at("vertices"), vertices);
  EXPECT_EQ(figures.at("triangles"), triangles);
  // No --fps is passed, so this is the rate the command uses unasked.
  EXPECT_EQ(figures.at("framesPerSecond"), 20.0);
  EXPECT_EQ(figures.at("axes"), "scene");
  EXPECT_TRUE(figures.at("restPose").at("recovered").is_boolean());
  EXPECT_EQ(figures.at("weightSets"), 1);  // cut to four weights: one set
  EXPECT_EQ(figures.at("maxWeights"), 4);
  // Still above zero although the weights are cut to four: the sample does have vertices for the
  // cut to act on.
  EXPECT_GT(figures.at("verticesOverFourWeights").get<int>(), 0);
  EXPECT_GT(figures.at("boundsDiagonal").get<double>(), 0.0);
  // The same figures as the text prints, to its three digits.
  char disagreement[32];
  std::snprintf(disagreement, sizeof disagreement, "%.3g",
                figures.at("weightDisagreement").get<double>());
  // The " (" closes the number, so a printed 0.0123 cannot pass for 0.012.
  EXPECT_NE(text.out.find("at rest: " + std::string(disagreement) + " ("), std::string::npos)
      << text.out;
  ASSERT_EQ(figures.at("clips").size(), 1u);
  const nlohmann::json& clip = figures.at("clips").at(0);
  EXPECT_EQ(clip.at("name"), "walker");
  EXPECT_EQ(clip.at("file"), kWalker + ".mda");
  EXPECT_EQ(clip.at("frames"), model.animation.frames.size());
  EXPECT_EQ(clip.at("framesMeasured"), model.animation.frames.size());
  char distance[64];
  std::snprintf(distance, sizeof distance, "placement: %.3g in frame %d",
                clip.at("largestDistance").get<double>(),
                clip.at("largestDistanceFrame").get<int>());
  EXPECT_NE(text.out.find(distance), std::string::npos) << text.out;
  EXPECT_TRUE(clip.at("largestDistanceShare").is_number());
}

TEST_F(QuarnelGltfCommand, AGameFilesPathMeansItsCharacter) {
  ASSERT_EQ(RunQuarnelGltfHere({kWalker, Path("byname.glb")}).status, 0);
  // Each pass writes the same bypath.glb, so the status check matters: after a failed run the
  // previous pass's file could still compare equal.
  for (const char* extension : {".mds", ".mdm", ".mda"}) {
    const CommandRun run = RunQuarnelGltfHere({kWalker + extension, Path("bypath.glb")});
    EXPECT_EQ(run.status, 0) << run.err;
    // A plain == keeps a mismatch from printing two binary files into the test log.
    EXPECT_TRUE(ReadFileContents(Path("bypath.glb")) == ReadFileContents(Path("byname.glb")))
        << extension;
  }
}

TEST_F(QuarnelGltfCommand, AFailedRunLeavesAnEarlierFileAsItWas) {
  const std::string output = Path("walker.glb");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // command runs.
  std::ofstream(output) << "earlier";
  const CommandRun run = RunQuarnelGltfHere({kWalker, output, "--bind-frame", "100000"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadFileContents(output), "earlier");
  // The same path without the bad frame succeeds, which shows that an existing file is replaced
  // once the run is sound.
  ASSERT_EQ(RunQuarnelGltfHere({kWalker, output}).status, 0);
  EXPECT_EQ(ReadFileContents(output).substr(0, 4), "glTF");
}

// The walker's files in the scratch folder, the animation's floats all NaN: a finding per float,
// of which the first twenty are printed and the rest counted.
TEST_F(QuarnelGltfCommand, PrintsTwentyFindingsOfAKindAndCountsTheRest) {
  const std::string base = Path("walker");
  fs::copy_file(kWalker + ".mds", base + ".mds");
  fs::copy_file(kWalker + ".mdm", base + ".mdm");
  std::vector<unsigned char> bytes = ReadFileContentBytes(kWalker + ".mda");
  FillAnimationWithNaN(bytes);
  std::ofstream(base + ".mda", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Counts four bytes per float after the first 28 bytes. A file of 428 bytes would give 100
  // floats: 20 findings printed and "... and 80 more of kind non-finite".
  const std::size_t floats = (bytes.size() - 28) / 4;
  // With no more floats than the limit there would be no remainder to announce, and the unsigned
  // subtraction below could wrap.
  ASSERT_GT(floats, kMaxFindingsPerKind);

  const CommandRun run = RunQuarnelGltfHere({base, Path("walker.glb")});
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.err);
  std::size_t shown = 0;
  bool counted = false;
  for (std::string line; std::getline(lines, line);) {
    shown += line.find(": not a finite number") != std::string::npos ? 1 : 0;
    counted = counted || line == "... and " + std::to_string(floats - kMaxFindingsPerKind) +
                                     " more of kind non-finite";
  }
  EXPECT_EQ(shown, kMaxFindingsPerKind);
  EXPECT_TRUE(counted) << run.err;
  // Non-finite input stops the command before any output file appears.
  EXPECT_FALSE(fs::exists(Path("walker.glb")));
}

// A real 2 GB mesh file (sparse: its bytes are all zero) cannot be read into a 400 MB address
// space; the command says so instead of aborting, and writes nothing.
TEST_F(QuarnelGltfCommand, RunningOutOfMemoryIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit a small address space";
#endif
  // Works on copies because the mesh file is resized in place below.
  const std::string base = Path("walker");
  fs::copy_file(kWalker + ".mds", base + ".mds");
  fs::copy_file(kWalker + ".mda", base + ".mda");
  fs::copy_file(kWalker + ".mdm", base + ".mdm");
  // 2 << 30 is 2,147,483,648, one more than a 32-bit int can hold, hence the 64-bit operand.
  fs::resize_file(base + ".mdm", uint64_t{2} << 30);
  CommandOptions limited;
  // 400000 << 10 is 409,600,000 bytes, about a fifth of the mesh file's size.
  limited.addressSpaceLimit = uint64_t{400000} << 10;
  // Started as its own process, so the limit binds the command and not the test program.
  const CommandRun run = RunCommand({QUARNEL_GLTF_EXE, base, Path("walker.glb")}, limited);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "quarnel-gltf: Out of memory\n");
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(Path("walker.glb")));
}

}  // namespace
}  // namespace inspect
