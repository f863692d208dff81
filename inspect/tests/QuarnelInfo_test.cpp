// The quarnel-info command on exact output and exit status: the summary, --check, --json and
// the command-line errors.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CommandLineAnswers.h"
#include "CommandRun.h"
#include "ConvertedSample.h"
#include "ScratchFolder.h"

namespace {

// The small conversion copied as FOLDER/model.*, optionally with one 32-bit field changed.
struct ModelFolder {
  // Public, because the tests hand it to Info as the folder to run in; it lives as long as the
  // ModelFolder does.
  ScratchFolder folder;
  // The extension is given with its dot, as ".mdm". One that matches none of the three leaves
  // every file unchanged without any complaint, as the default null does.
  explicit ModelFolder(const char* extension = nullptr, uint64_t offset = 0, uint32_t value = 0) {
    const inspect_test::ConvertedFiles& small = inspect_test::SmallFiles();
    // Copies, so that changing a field here leaves the shared conversion intact for the other
    // tests.
    std::vector<unsigned char> files[3] = {small.skeleton, small.mesh, small.animation};
    const char* extensions[3] = {".mds", ".mdm", ".mda"};
    for (int i = 0; i < 3; ++i) {
      // The null test has to come first: building a std::string from a null pointer is undefined.
      if (extension != nullptr && std::string(extension) == extensions[i]) {
        for (int b = 0; b < 4; ++b) {
          // Lowest byte first: 0x3F000000 at offset 284 writes 00 00 00 3F to bytes 284 to 287. An
          // offset beyond the file makes at() throw, so a mistaken case fails instead of writing
          // outside the buffer.
          files[i].at(offset + b) = static_cast<unsigned char>(value >> (8 * b));
        }
      }
      WriteFileContents(folder.Path() + "/model" + extensions[i], files[i]);
    }
  }
};

// Runs quarnel-info inside folder, so that the paths it prints are short and fixed.
// quarnel-info run in the folder, as a user in it types the words.
CommandRun Info(const ScratchFolder& folder, std::vector<std::string> words) {
  // The list was taken by value, so putting the program in front of the words does not touch the
  // caller's copy.
  words.insert(words.begin(), QUARNEL_INFO_EXE);
  CommandOptions inFolder;
  inFolder.workingFolder = folder.Path();
  return RunCommand(words, inFolder);
}

// The sizes follow from the counts. The skeleton has a 12-byte header, three 8-byte entries and 24
// bytes of zero-terminated names, 60 in all. The mesh's 9 weights of 20 bytes fill bytes 268 to
// 447. Nine weights over six vertices give the average of 1.50.
TEST(QuarnelInfo, SummaryOfAConversion) {
  ModelFolder model;
  const CommandRun run = Info(model.folder, {"model"});
  // The error output is shown on failure, since the reason for a non-zero status would stand
  // there.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "model.mds                        60 bytes  skeleton: 3 bones\n"
      "model.mdm                       448 bytes  mesh: 2 surfaces, 2 triangles, 6 vertices, 9 "
      "weights\n"
      "model.mda                       276 bytes  clip model: 2 frames of 3 bones\n"
      "\n"
      "Bones:\n"
      "  0 root\n"
      "    1 upper arm\n"
      "      2 tag_hand\n"
      "\n"
      "Surfaces:\n"
      "          id   vertices  triangles\n"
      "           5          3          1\n"
      "           8          3          1\n"
      "Weights per vertex: largest 2, average 1.50\n"
      "Weights summing under 0.999: none\n"
      "\n"
      "Clip model: 2 frames\n"
      "  Root travel: 0 along its path, 0 0 0 from first frame to last\n"
      "  Bounds over the frames: min -1.15 -0.5 0, max 0 1.1 1.35, radius 0.977561 to 1.19426\n");
}

// Only the skeleton and the mesh are required: each is reported as a failure, while the lack of a
// clip is just a remark in the summary and adds no line to the errors.
TEST(QuarnelInfo, MissingFilesAreNamedAndFail) {
  ScratchFolder empty;
  const CommandRun run = Info(empty, {"gone"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "gone.mds                 cannot read: No such file or directory\n"
            "gone.mdm                 cannot read: No such file or directory\n"
            "\n"
            "No clip: no gone.mda or gone_*.mda, so nothing to pose\n"
            "\n"
            "gone.mds: cannot read: No such file or directory\n"
            "gone.mdm: cannot read: No such file or directory\n");
  // The same two findings as at the end of the summary, here with the program's name in front, so
  // they are seen even when standard output is redirected.
  EXPECT_EQ(run.err,
            "quarnel-info: gone.mds: cannot read: No such file or directory\n"
            "quarnel-info: gone.mdm: cannot read: No such file or directory\n");
}

// The status follows the faults alone: a wrong signature gives 1, while a warning is printed and
// still gives 0. A sound model prints nothing at all.
TEST(QuarnelInfo, CheckPrintsOnlyFindingsAndFailsOnAFault) {
  const struct {
    const char* extension;
    // Counted from the start of the file. Weights start at byte 268 and hold their value 16 bytes
    // in, so 284 is the value of weight 0. The warning names byte 120 instead, in vertex 0,
    // because the sum belongs to the vertex.
    uint64_t offset;
    uint32_t value;
    int status;
    // The whole of standard output, so an extra finding fails the case as surely as a missing one.
    const char* out;
  } cases[] = {
      {nullptr, 0, 0, 0, ""},
      {".mdm", 0, 0x34121212, 1,
       "model.mdm: byte 0: signature = 0x34121212: expected 0x12121212\n"},
      // A weight lowered from 1 to 0.5 (bits 0x3F000000): valid, with a warning.
      {".mdm", 284, 0x3F000000, 0,
       "warning: model.mdm: byte 120: vertex 0 weight sum = 0.5: under 0.9: the game places the "
       "vertex nearer the origin than intended\n"},
  };
  for (const auto& test : cases) {
    // A new folder for each case, so that one case's changed field cannot show up in the next.
    ModelFolder model(test.extension, test.offset, test.value);
    const CommandRun run = Info(model.folder, {"--check", "model"});
    EXPECT_EQ(run.status, test.status);
    EXPECT_EQ(run.out, test.out);
  }
}

TEST(QuarnelInfo, CheckJsonGivesEachFindingsKind) {
  // Weight 2 starts at 268 + 2 * 20 = 308, with its bone number first. Bones count from 0, so 3 is
  // the smallest number out of range.
  ModelFolder model(".mdm", 308, 3);  // weight 2 names bone 3; the .mds has 3 bones
  const CommandRun run = Info(model.folder, {"--check", "--json", "model"});
  EXPECT_EQ(run.status, 1);
  const nlohmann::json json = nlohmann::json::parse(run.out);
  // With --check the JSON carries the findings and their counts but not the summary's mesh
  // section.
  EXPECT_FALSE(json.contains("mesh"));
  EXPECT_EQ(json.at("faults"), 1);
  EXPECT_EQ(json.at("warnings"), 0);
  // Stops the test here if the count is wrong, before at(0) could throw on an empty list.
  ASSERT_EQ(json.at("findings").size(), 1u);
  // Compares the whole object, so a key added to a finding fails here too. The offset is a number,
  // but the value is text.
  EXPECT_EQ(json.at("findings").at(0),
            nlohmann::json({{"severity", "fault"},
                            {"kind", "weight-bone"},
                            {"file", "model.mdm"},
                            {"offset", 308},
                            {"field", "weight 2 bone"},
                            {"value", "3"},
                            {"problem", "not one of the 3 bones of the .mds"},
                            {"message",
                             "model.mdm: byte 308: weight 2 bone = 3: not one of the 3 "
                             "bones of the .mds"}}));
}

// A vertex whose weights no longer sum to 1 is counted with what it lacks, in both forms.
TEST(QuarnelInfo, SummaryCountsVerticesShortOfTheirWholeWeight) {
  // Byte 324 is 308 + 16, the value of weight 2. The vertex now sums to 0.6 + 0.1 = 0.7, which is
  // 0.3 short of 1.
  ModelFolder model(".mdm", 324, 0x3DCCCCCD);  // weight 2, the 0.4 beside a 0.6, now 0.1
  const CommandRun text = Info(model.folder, {"model"});
  // The shortfall is part of the summary and does not make the command fail.
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Weights summing under 0.999: 1 vertex, short by at most 0.300000\n"),
            std::string::npos)
      << text.out;
  const nlohmann::json json = nlohmann::json::parse(Info(model.folder, {"--json", "model"}).out);
  // Compared exactly, so the limit has to be written as 0.999; a float widened to double would
  // read back as a slightly different number.
  EXPECT_EQ(json.at("mesh").at("weightSums").at("under"), 0.999);
  EXPECT_EQ(json.at("mesh").at("weightSums").at("verticesUnder"), 1);
  // The shortfall comes from rounded float weights, so it is near 0.3 but need not equal it.
  EXPECT_NEAR(json.at("mesh").at("weightSums").at("largestShortfall").get<double>(), 0.3, 1e-6);
}

TEST(QuarnelInfo, JsonCarriesTheSummary) {
  ModelFolder model;
  const CommandRun run = Info(model.folder, {"--json", "model"});
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json.at("files").at("mesh").at("size"), 448);
  EXPECT_EQ(json.at("skeleton").at("bones").at(1).at("name"), "upper arm");
  // A parent is given by its index in the same list: 0 is the root.
  EXPECT_EQ(json.at("skeleton").at("bones").at(1).at("parent"), 0);
  EXPECT_EQ(json.at("mesh").at("surfaces").at(1).at("id"), 8);
  EXPECT_EQ(json.at("mesh").at("weights"), 9);
  EXPECT_EQ(json.at("mesh").at("weightsPerVertex").at("largest"), 2);
  EXPECT_EQ(json.at("mesh").at("weightSums").at("verticesUnder"), 0);
  // Guards the at(0) calls below, which need a clip to look at.
  ASSERT_EQ(json.at("clips").size(), 1u);
  EXPECT_EQ(json.at("clips").at(0).at("name"), "model");
  EXPECT_EQ(json.at("clips").at(0).at("file").at("path"), "model.mda");
  EXPECT_EQ(json.at("clips").at(0).at("frames"), 2);
  // The file stores floats, so the number is narrowed back to float and allowed a few units of
  // rounding.
  EXPECT_FLOAT_EQ(json.at("clips").at(0).at("bounds").at("max").at(2).get<float>(), 1.35f);
  EXPECT_EQ(json.at("faults"), 0);
  EXPECT_TRUE(json.at("findings").empty());
}

// Zeroing every normal of the sample gives a warning per vertex; the text shows the first 20.
TEST(QuarnelInfo, ManyFindingsOfOneKindAreCut) {
  // A copy, since the loop below overwrites parts of it and the walker's files are shared between
  // tests.
  std::vector<unsigned char> mesh = inspect_test::WalkerFiles().mesh;
  // The vertex count stands at byte 16, lowest byte first. Two of its four bytes are read, enough
  // for a sample of fewer than 65536 vertices.
  const uint32_t vertices = mesh[16] | mesh[17] << 8;
  // Where the vertices start, from the header field at byte 28. Three bytes are enough for an
  // offset below 16 MiB.
  const uint32_t firstVertex = mesh[28] | mesh[29] << 8 | mesh[30] << 16;
  for (uint32_t v = 0; v < vertices; ++v) {
    // A vertex takes 28 bytes and its normal is the three floats at bytes 8 to 19. For vertex 2
    // that is firstVertex + 64 to firstVertex + 75. Zero bytes read as 0.0.
    std::fill_n(mesh.begin() + firstVertex + 28 * v + 8, 12, 0);
  }
  ScratchFolder folder;
  WriteFileContents(folder.Path() + "/walker.mdm", mesh);
  // --alone checks the mesh by itself, so the folder needs no skeleton or clip beside it.
  const CommandRun run = Info(folder, {"--check", "--alone", "walker.mdm"});
  EXPECT_EQ(run.status, 0);
  // The sample must have more than 20 vertices: the subtraction is unsigned and would wrap around
  // below that.
  const std::string last =
      "... and " + std::to_string(vertices - 20) + " more of kind zero-normal\n";
  // Without this a shorter output would make the start position below wrap around, and substr
  // would throw instead of showing a plain failure.
  ASSERT_GE(run.out.size(), last.size());
  EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
  // Twenty findings and the line that counts the rest.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 21);
}

// Files written into folder by name.
void WriteFiles(const ScratchFolder& folder,
                const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) {
  for (const auto& file : files) {
    WriteFileContents(folder.Path() + "/" + file.first, file.second);
  }
}

// The small conversion as the character hero with two clips, and beside them a clip of the
// 14-bone walker that hero's name claims.
struct HeroFolder {
  ScratchFolder folder;
  // The clips belong to hero by their hero_ prefix, as none has a .mds of its own. The wave is
  // written before the idle, so the sorted order the test expects cannot come from the order of
  // writing.
  HeroFolder() {
    const inspect_test::ConvertedFiles& small = inspect_test::SmallFiles();
    WriteFiles(folder, {{"hero.mds", small.skeleton},
                        {"hero.mdm", small.mesh},
                        {"hero_wave.mda", small.animation},
                        {"hero_idle.mda", small.animation},
                        {"hero_stranger.mda", inspect_test::WalkerFiles().animation}});
  }
};

// The stranger has 14 bones and hero's skeleton has 3. That fault sets the status to 1, yet all
// three clips are still listed and the fitting ones are still described.
TEST(QuarnelInfo, ACharacterIsShownWithEveryClipAndAClipOfAnotherSkeletonIsAFault) {
  HeroFolder hero;
  const CommandRun run = Info(hero.folder, {"hero"});
  EXPECT_EQ(run.status, 1);
  const std::vector<unsigned char>& walker = inspect_test::WalkerFiles().animation;
  // The frame count at byte 8 of the clip, lowest byte first, taken from the sample so that the
  // expected text follows it.
  const uint32_t walkerFrames = walker[8] | walker[9] << 8 | walker[10] << 16;
  // In file-name order, after the mesh.
  EXPECT_NE(
      run.out.find("448 bytes  mesh: 2 surfaces, 2 triangles, 6 vertices, 9 weights\n"
                   "hero_idle.mda                   276 bytes  clip idle: 2 frames of 3 bones\n"
                   "hero_stranger.mda"),
      std::string::npos)
      << run.out;
  // The search begins after the stranger's size, which is therefore not held to any value.
  EXPECT_NE(
      run.out.find(" bytes  clip stranger: " + std::to_string(walkerFrames) +
                   " frames of 14 bones\n"
                   "hero_wave.mda                   276 bytes  clip wave: 2 frames of 3 bones\n"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nClip idle: 2 frames\n  Root travel: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nClip wave: 2 frames\n  Root travel: "), std::string::npos) << run.out;

  // The fault names both files; the placement of the sound clips is still checked.
  const CommandRun check = Info(hero.folder, {"--check", "hero"});
  EXPECT_EQ(check.status, 1);
  // Byte 12 is the clip's own bone count. This is the only line, so neither of the two fitting
  // clips has a finding.
  EXPECT_EQ(
      check.out,
      "hero_stranger.mda: byte 12: numBones = 14: does not fit the skeleton hero.mds, which has "
      "3 bones\n");

  const nlohmann::json json = nlohmann::json::parse(Info(hero.folder, {"--json", "hero"}).out);
  std::vector<std::string> names;
  for (const nlohmann::json& clip : json.at("clips")) {
    names.push_back(clip.at("name"));
  }
  // The names are what follows hero_ in each file name, and their order puts the stranger at index
  // 1 for the next check.
  EXPECT_EQ(names, (std::vector<std::string>{"idle", "stranger", "wave"}));
  EXPECT_EQ(json.at("clips").at(1).at("bones"), 14);
  EXPECT_EQ(json.at("faults"), 1);

  // Named clips instead of those beside it: only the sound one.
  const CommandRun named = Info(hero.folder, {"--check", "--clip", "hero_wave.mda", "hero"});
  // --clip replaces the search of the folder, so the stranger is not read and its fault no longer
  // counts.
  EXPECT_EQ(named.status, 0) << named.out;
  EXPECT_EQ(named.out, "");
}

// A conversion with baseOnly: a skeleton and a mesh, no clip. Valid, and said so.
TEST(QuarnelInfo, ACharacterWithoutClipsSaysSo) {
  ScratchFolder folder;
  const inspect_test::ConvertedFiles& small = inspect_test::SmallFiles();
  WriteFiles(folder, {{"still.mds", small.skeleton}, {"still.mdm", small.mesh}});
  const CommandRun run = Info(folder, {"still"});
  // The lack of a clip is neither a fault nor a failure.
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string last = "\nNo clip: no still.mda or still_*.mda, so nothing to pose\n";
  ASSERT_GE(run.out.size(), last.size());
  EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
  // The key must be present even with nothing to list: at() throws on a missing one.
  EXPECT_TRUE(nlohmann::json::parse(Info(folder, {"--json", "still"}).out).at("clips").empty());

  // One-clip characters beside it (each converted on its own) keep their clips: named so.
  WriteFiles(folder, {{"still_walk.mds", small.skeleton},
                      {"still_walk.mda", small.animation},
                      {"still_run.mds", small.skeleton},
                      {"still_run.mda", small.animation}});
  // A .mds of the same base name is enough to claim a clip: no mesh is written for still_walk or
  // still_run. The message names each clip with its owner, run before walk although walk was
  // written first.
  const std::string claimed =
      "\nNo clip: no still.mda, and each still_*.mda beside it belongs to a character with a .mds "
      "of its own, so "
      "nothing to pose:\n  still_run.mda is a clip of still_run\n  still_walk.mda is a clip of "
      "still_walk\n";
  const std::string out = Info(folder, {"still"}).out;
  ASSERT_GE(out.size(), claimed.size());
  EXPECT_EQ(out.substr(out.size() - claimed.size()), claimed);
}

// Little-endian 32-bit words as bytes.
std::vector<unsigned char> Words(const std::vector<uint32_t>& words) {
  // Gives the same byte order as ModelFolder's change of a field: the word 2 becomes 02 00 00 00.
  std::vector<unsigned char> bytes;
  for (const uint32_t word : words) {
    for (int b = 0; b < 4; ++b) {
      bytes.push_back(static_cast<unsigned char>(word >> (8 * b)));
    }
  }
  return bytes;
}

// What a conversion of a cut .skl wrote before the reader refused it: valid files that hold
// nothing. --check warns, so a build that checks its outputs sees it.
TEST(QuarnelInfo, AnEmptyMeshOrClipIsAWarning) {
  // Both files below are a bare header. The mesh's nine words make 36 bytes and the clip's seven
  // make 28, and each offset points at the end of the file, where an empty table may start. The
  // clip keeps 3 bones to fit the skeleton, so the missing frames are its only finding.
  const uint32_t signature = 0x12121212;
  const struct {
    const char* file;
    std::vector<unsigned char> bytes;
    const char* out;
  } cases[] = {
      {"model.mdm", Words({signature, 2, 0, 0, 0, 36, 36, 36, 36}),
       "warning: model.mdm: byte 16: numVertices = 0: the mesh has no vertex: there is nothing to "
       "draw\n"},
      {"model.mda", Words({signature, 2, 0, 3, 28, 28, 28}),
       "warning: model.mda: byte 8: numFrames = 0: the clip has no frame: there is no pose to "
       "place "
       "the character in\n"},
  };
  for (const auto& test : cases) {
    ModelFolder model;
    // Replaces one file of the sound model; the other two stay, so the one expected warning comes
    // from the replaced file.
    WriteFiles(model.folder, {{test.file, test.bytes}});
    const CommandRun run = Info(model.folder, {"--check", "model"});
    EXPECT_EQ(run.status, 0) << test.file;
    EXPECT_EQ(run.out, test.out);
  }
}

// The command line as every command reads it: --help and --version anywhere, --opt=value, a
// mistake named on standard error with a hint and status 2.
TEST(QuarnelInfo, CommandLines) {
  // The rows that succeed need real files to read: --check prints nothing for this model, and
  // --clip=model.mda names its own clip.
  ModelFolder model;
  const std::string usage = "usage: quarnel-info [--check] [--json] [--clip FILE.mda]... NAME\n";
  // Each mistake ends with this line, after the one that names it.
  const std::string hint = "Try 'quarnel-info --help'.\n";
  // A row holds the words, the status, standard output and standard error. --help and --version
  // win over mistakes: --bogus before --version still prints the version with status 0. A bare --
  // ends the options, so the word after it is the name. An --alone path without a known ending and
  // a --clip that is not a .mda are refused as mistakes of the command line, with status 2 rather
  // than the 1 of a fault in a file.
  ExpectCommandLineAnswers(
      {
          {{"--help"}, 0, usage, ""},
          {{"model", "--check", "-h"}, 0, usage, ""},
          {{"--bogus", "--version"}, 0, "quarnel-info " + std::string(QUARNEL_VERSION) + "\n", ""},
          {{"--check", "model"}, 0, "", ""},
          {{"--check", "--clip=model.mda", "model"}, 0, "", ""},
          {{"--check", "--", "model"}, 0, "", ""},
          {{}, 2, "", "quarnel-info: needs a character's name\n" + hint},
          {{"--verbose", "model"}, 2, "", "quarnel-info: unknown option --verbose\n" + hint},
          {{"-x", "model"}, 2, "", "quarnel-info: unknown option -x\n" + hint},
          {{"one", "two"}, 2, "", "quarnel-info: one name only, not \"two\" as well\n" + hint},
          {{"--check=yes", "model"}, 2, "", "quarnel-info: --check takes no value\n" + hint},
          {{"model", "--clip"}, 2, "", "quarnel-info: --clip needs a value\n" + hint},
          {{"--alone", "model.mda", "--clip", "model_run.mda"},
           2,
           "",
           "quarnel-info: clips go with a character's name, not with one file read alone "
           "(model.mda)\n" +
               hint},
          {{"--alone", "model"},
           2,
           "",
           "quarnel-info: --alone reads one file: a path ending in .mds, .mdm or .mda, not "
           "model\n" +
               hint},
          {{"model", "--clip", "model.mdm"},
           2,
           "",
           "quarnel-info: a clip is a .mda file, not model.mdm\n" + hint},
      },
      [&](const std::vector<std::string>& words) { return Info(model.folder, words); });
}

}  // namespace
