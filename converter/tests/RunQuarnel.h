// Runs the quarnel program the way a user or a build script does, and keeps what it printed.
#pragma once

#include <string>

#include "testsupport/ShellCommand.h"

// words follows the program name on a shell command line: quote what needs quoting.
inline ProgramRun RunQuarnel(const std::string& words) {
  return RunShellCommand(std::string("'") + QUARNEL_EXE + "' " + words + " 2>&1");
}

// The same with the program's address space held to the given size, so that a run that
// needs more fails to allocate.
inline ProgramRun RunQuarnelWithMemoryLimit(const std::string& words, long kilobytes) {
  return RunShellCommand("ulimit -v " + std::to_string(kilobytes) + " && '" + QUARNEL_EXE +
                         "' " + words + " 2>&1");
}

inline ProgramRun RunQuarnelOn(const std::string& baseName) {
  return RunQuarnel("'" + baseName + "'");
}
