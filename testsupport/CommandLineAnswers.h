// A table test of how a command answers its command line: each row a line of words and what the
// command should answer, its status, the first line of its standard output and the whole of its
// standard error. Header only, for GoogleTest programs.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandRun.h"

struct CommandLineAnswer {
  std::vector<std::string> words;
  int status;
  std::string out;  // its first line
  std::string err;
};

// Runs each row's words through run and expects the row's answer.
inline void ExpectCommandLineAnswers(
    const std::vector<CommandLineAnswer>& answers,
    const std::function<CommandRun(const std::vector<std::string>&)>& run) {
  for (const CommandLineAnswer& answer : answers) {
    const CommandRun result = run(answer.words);
    const std::string words = ::testing::PrintToString(answer.words);
    EXPECT_EQ(result.status, answer.status) << words;
    EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), answer.out) << words;
    EXPECT_EQ(result.err, answer.err) << words;
  }
}
