// Runs a shell command line the way a user or a build script does, and keeps what it printed
// on standard output (the command line redirects standard error where it wants it).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
  int status = -1;      // the exit status, -1 when the program did not exit normally
  std::string printed;  // what the command line sent to standard output
};

inline ProgramRun RunShellCommand(const std::string& command) {
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    run.printed.append(buffer, count);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
