// Whatever stands at an output path, both commands leave it unharmed: a file is replaced
// whole, a link keeps pointing where it did, a device or a FIFO is written as it stands, and a
// failure names its cause and leaves the path as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "ScratchFolder.h"

namespace {

enum class Standing {
  kNothing,
  kRegularFile,
  kLinkToFile,
  kDanglingLink,
  kFifoWithReader,
  kNullDevice,
  kFullDevice,
  kDirectory,
  kReadOnlyFolder,
};

struct OutputPathCase {
  const char* name;
  Standing standing;
  const char* reason;  // the cause given when the write fails; empty when it succeeds
};

void PrintTo(const OutputPathCase& c, std::ostream* out) { *out << c.name; }

// One of the two commands, with what it writes and how it says that it cannot.
struct Command {
  const char* name;
  std::string outputName;  // the file the case puts something in the way of
  std::string signature;   // how the output it writes begins
  std::vector<std::string> (*arguments)(const std::string& folder);
  std::string (*cannotWrite)(const std::string& path, const std::string& reason);
  std::string CommandRun::*printed;
};

void PrintTo(const Command* command, std::ostream* out) { *out << command->name; }

const Command kBrantwick{"brantwick",
                         "out.skl",
                         "ExportedSkelAnim Ver 1\n",
                         [](const std::string& folder) {
                           return std::vector<std::string>{
                               BRANTWICK_EXE, std::string(HOST_TEST_DATA) + "/seam_quad.obj",
                               folder + "/out.skl"};
                         },
                         [](const std::string& path, const std::string& reason) {
                           return "brantwick: " + path + ": cannot write: " + reason + "\n";
                         },
                         &CommandRun::err};

// Only the animation file, so the case decides what stands at the one path written.
const Command kQuarnel{"quarnel",
                       "out.mda",
                       std::string("\x12\x12\x12\x12\x02\0\0\0", 8),
                       [](const std::string& folder) {
                         std::filesystem::copy_file(EXAMPLE_SKL, folder + "/out.skl");
                         return std::vector<std::string>{QUARNEL_EXE, folder + "/out", "animOnly"};
                       },
                       [](const std::string& path, const std::string& reason) {
                         return "Cannot write " + path + ": " + reason + "\n";
                       },
                       &CommandRun::out};

struct FileStatus {
  bool found = false;
  struct stat status {};
};

FileStatus StatusOf(const std::string& path, bool followLinks) {
  FileStatus result;
  result.found =
      (followLinks ? stat(path.c_str(), &result.status) : lstat(path.c_str(), &result.status)) == 0;
  return result;
}

bool IsLink(const std::string& path, const std::string& target) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error) &&
         std::filesystem::read_symlink(path, error) == target;
}

bool IsDevice(const std::string& path, unsigned major, unsigned minor) {
  FileStatus status = StatusOf(path, false);
  return status.found && S_ISCHR(status.status.st_mode) &&
         status.status.st_rdev == makedev(major, minor);
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

class OutputPath : public ::testing::TestWithParam<std::tuple<OutputPathCase, const Command*>> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.Path().empty());
    path = scratch.Path() + "/" + command().outputName;
  }
  void TearDown() override {
    chmod(scratch.Path().c_str(), 0700);
    if (fifoReader >= 0) close(fifoReader);
  }
  const OutputPathCase& pathCase() const { return std::get<0>(GetParam()); }
  const Command& command() const { return *std::get<1>(GetParam()); }
  std::string In(const std::string& name) const { return scratch.Path() + "/" + name; }

  // Puts the case's thing at the output path; a message when this machine does not allow it.
  std::string Prepare() {
    switch (pathCase().standing) {
      case Standing::kNothing:
        return "";
      case Standing::kRegularFile:
        WriteFileContents(path, "an older file");
        chmod(path.c_str(), 0640);
        return "";
      case Standing::kLinkToFile:
        std::filesystem::create_directory(In("real"));
        WriteFileContents(In("real/kept"), "an older file");
        std::filesystem::create_symlink("real/kept", path);
        return "";
      case Standing::kDanglingLink:
        std::filesystem::create_symlink("made", path);
        return "";
      case Standing::kFifoWithReader:
        if (mkfifo(path.c_str(), 0600) != 0) return std::string("mkfifo: ") + std::strerror(errno);
        // Open before the command runs, so its write finds a reader; what it writes is far
        // below a pipe's capacity, so the reading can wait until it has ended.
        fifoReader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        return fifoReader >= 0 ? "" : std::string("open FIFO: ") + std::strerror(errno);
      case Standing::kNullDevice:
        return MakeDevice(1, 3);
      case Standing::kFullDevice:
        return MakeDevice(1, 7);
      case Standing::kDirectory:
        std::filesystem::create_directory(path);
        return "";
      case Standing::kReadOnlyFolder:
        if (geteuid() == 0) return "permissions do not stop the superuser";
        WriteFileContents(path, "an older file");
        chmod(scratch.Path().c_str(), 0500);
        return "";
    }
    return "";
  }

  // A device node of our own in the scratch folder, never a system device itself.
  std::string MakeDevice(unsigned major, unsigned minor) {
    struct statvfs folder {};
    if (statvfs(scratch.Path().c_str(), &folder) == 0 && (folder.f_flag & ST_NODEV) != 0) {
      return "the scratch folder's file system does not open device nodes";
    }
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(major, minor)) != 0) {
      return std::string("cannot make a device node here: ") + std::strerror(errno);
    }
    return "";
  }

  std::string ReadFifo() {
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(fifoReader, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<std::size_t>(count));
    return text;
  }

  // What stands at the path afterwards is what stood there, holding the new output where the
  // write succeeded.
  void ExpectPathKept() {
    const std::string& signature = command().signature;
    switch (pathCase().standing) {
      case Standing::kNothing:
        EXPECT_TRUE(StartsWith(ReadFileContents(path), signature));
        break;
      case Standing::kRegularFile:
        EXPECT_TRUE(StartsWith(ReadFileContents(path), signature));
        EXPECT_EQ(StatusOf(path, false).status.st_mode & 07777, 0640u);
        break;
      case Standing::kLinkToFile:
        EXPECT_TRUE(IsLink(path, "real/kept"));
        EXPECT_TRUE(StartsWith(ReadFileContents(In("real/kept")), signature));
        break;
      case Standing::kDanglingLink:
        EXPECT_TRUE(IsLink(path, "made"));
        EXPECT_TRUE(StartsWith(ReadFileContents(In("made")), signature));
        break;
      case Standing::kFifoWithReader:
        EXPECT_TRUE(S_ISFIFO(StatusOf(path, false).status.st_mode));
        EXPECT_TRUE(StartsWith(ReadFifo(), signature));
        break;
      case Standing::kNullDevice:
        EXPECT_TRUE(IsDevice(path, 1, 3));
        break;
      case Standing::kFullDevice:
        EXPECT_TRUE(IsDevice(path, 1, 7));
        break;
      case Standing::kDirectory:
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_TRUE(std::filesystem::is_empty(path));
        break;
      case Standing::kReadOnlyFolder:
        EXPECT_EQ(ReadFileContents(path), "an older file");
        break;
    }
  }

  ScratchFolder scratch;
  std::string path;
  int fifoReader = -1;
};

TEST_P(OutputPath, IsWrittenOrRefusedWithoutHarmingWhatStandsThere) {
  const std::string skipped = Prepare();
  if (!skipped.empty()) GTEST_SKIP() << skipped;

  CommandRun run = RunCommand(command().arguments(scratch.Path()));

  const std::string reason = pathCase().reason;
  if (reason.empty()) {
    EXPECT_EQ(run.status, 0) << run.out << run.err;
  } else {
    EXPECT_EQ(run.status, 1);
    const std::string message = command().cannotWrite(path, reason);
    const std::string& printed = run.*command().printed;
    ASSERT_GE(printed.size(), message.size()) << printed;
    EXPECT_EQ(printed.substr(printed.size() - message.size()), message);
  }
  ExpectPathKept();
  for (const std::string& name : scratch.FileNames()) {
    EXPECT_EQ(name.find(".part"), std::string::npos) << "a temporary was left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputPath,
    ::testing::Combine(
        ::testing::Values(
            OutputPathCase{"Nothing", Standing::kNothing, ""},
            OutputPathCase{"RegularFile", Standing::kRegularFile, ""},
            OutputPathCase{"LinkToFile", Standing::kLinkToFile, ""},
            OutputPathCase{"DanglingLink", Standing::kDanglingLink, ""},
            OutputPathCase{"FifoWithReader", Standing::kFifoWithReader, ""},
            OutputPathCase{"NullDevice", Standing::kNullDevice, ""},
            OutputPathCase{"FullDevice", Standing::kFullDevice, "No space left on device"},
            OutputPathCase{"Directory", Standing::kDirectory, "Is a directory"},
            OutputPathCase{"ReadOnlyFolder", Standing::kReadOnlyFolder, "Permission denied"}),
        ::testing::Values(&kBrantwick, &kQuarnel)),
    [](const ::testing::TestParamInfo<std::tuple<OutputPathCase, const Command*>>& info) {
      return std::string(std::get<1>(info.param)->name) + "_" + std::get<0>(info.param).name;
    });

}  // namespace
