// Runs the quarnel program the way a user or a build script does, and keeps what it printed on
// both outputs, in the order it printed it.
#pragma once

#include <string>
#include <vector>

#include "CommandRun.h"

inline CommandRun RunQuarnel(const std::vector<std::string>& arguments,
                             CommandOptions options = {}) {
  std::vector<std::string> command = {QUARNEL_EXE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  options.errorsIntoOutput = true;
  return RunCommand(command, options);
}
