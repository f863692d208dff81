// Runs the quarnel program the way a user or a build script does, and keeps what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
  int status = -1;  // the exit status, -1 when the program did not exit normally
  std::string printed;  // standard output and standard error together
};

inline ProgramRun RunShellCommand(const std::string& command);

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

inline ProgramRun RunShellCommand(const std::string& command) {
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[256];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.printed.append(buffer, count);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline ProgramRun RunQuarnelOn(const std::string& baseName) {
  return RunQuarnel("'" + baseName + "'");
}
