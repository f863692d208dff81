// Runs a shell command line the way a user or a build script does, and keeps what it printed
// on standard output (the command line redirects standard error where it wants it), or on
// both outputs apart.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

struct ProgramRun {
  int status = -1;      // the exit status, -1 when the program did not exit normally
  std::string printed;  // what the command line sent to standard output
  std::string errors;   // what it sent to standard error, when kept apart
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

// The same with standard error kept apart in errors, through a temporary file.
inline ProgramRun RunShellCommandKeepingErrors(const std::string& command) {
  char path[] = "/tmp/shell-command-errors-XXXXXX";
  const int descriptor = mkstemp(path);
  if (descriptor < 0) {
    return ProgramRun{};
  }
  close(descriptor);
  ProgramRun run = RunShellCommand("{ " + command + "; } 2>'" + path + "'");
  std::ifstream errors(path, std::ios::binary);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  std::remove(path);
  return run;
}
