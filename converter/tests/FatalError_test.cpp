// A program that runs many conversions in one process stops a rejected one through its own
// handler, and the next conversion in the same process runs as usual.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScratchFolder.h"
#include "core/FatalError.h"
#include "core/RunConverter.h"

namespace {

struct Stopped {
  std::string message;
};

[[noreturn]] void ThrowMessage(const std::string& message) { throw Stopped{message}; }

int Convert(const std::string& base) {
  Converter converter;
  const char* const argv[] = {"quarnel", base.c_str()};
  return RunConverter(converter, 2, argv);
}

TEST(FatalErrorHandler, LeavesTheRunAndTheProcessGoesOn) {
  ScratchFolder directory;
  std::string text = ReadFileContents(QUARNEL_TEST_DATA "/example.skl");
  directory.Write("good.skl", text);
  text.replace(text.find("Frame 0"), 7, "Frame 3");
  directory.Write("bad.skl", text);

  SetFatalErrorHandler(ThrowMessage);
  std::string caught;
  try {
    Convert(directory.Path("bad"));
  } catch (const Stopped& stopped) {
    caught = stopped.message;
  }
  const int status = Convert(directory.Path("good"));
  SetFatalErrorHandler(nullptr);

  EXPECT_EQ(caught, "Bad frame number 3");
  EXPECT_FALSE(std::filesystem::exists(directory.Path("bad.mds")));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(directory.Path("good.mda")));
}

}  // namespace
