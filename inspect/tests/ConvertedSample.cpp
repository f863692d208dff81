#include "ConvertedSample.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "FileBytes.h"
#include "testsupport/ShellCommand.h"

namespace inspect_test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarnel-inspect-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
  }
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

CommandRun RunCommand(const std::string& command) {
  ScratchFolder folder;
  const std::string errPath = folder.path() + "/stderr";
  const ProgramRun shell = RunShellCommand(command + " 2>'" + errPath + "'");
  CommandRun run;
  run.status = shell.status;
  run.out = shell.printed;
  std::ifstream err(errPath);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}

namespace {

std::vector<unsigned char> BytesOf(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::string reason;
  EXPECT_TRUE(inspect::ReadFileBytes(path, bytes, reason)) << path << ": " << reason;
  return bytes;
}

struct Conversion {
  ScratchFolder folder;
  ConvertedFiles files;
};

}  // namespace

const ConvertedFiles& ConvertedSkl(const std::string& sklPath) {
  static std::map<std::string, std::unique_ptr<Conversion>> done;
  std::unique_ptr<Conversion>& conversion = done[sklPath];
  if (conversion == nullptr) {
    conversion = std::make_unique<Conversion>();
    const std::string base = conversion->folder.path() + "/model";
    std::filesystem::copy_file(sklPath, base + ".skl");
    const std::string command = std::string("'") + QUARNEL_EXE + "' '" + base + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "quarnel failed on " << sklPath;
    conversion->files.baseName = base;
    conversion->files.skeleton = BytesOf(base + ".mds");
    conversion->files.mesh = BytesOf(base + ".mdm");
    conversion->files.animation = BytesOf(base + ".mda");
  }
  return conversion->files;
}

const ConvertedFiles& WalkerFiles() {
  return ConvertedSkl(std::string(QUARNEL_SOURCE_DIR) + "/samples/walker.skl");
}

const ConvertedFiles& SmallFiles() { return ConvertedSkl(INSPECT_TEST_DATA "/small.skl"); }

}  // namespace inspect_test
