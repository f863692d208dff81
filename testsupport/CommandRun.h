// Runs a program as a child process, the way a user or a build script would, without a shell
// in between, and collects how it ended and what it printed on each output.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct CommandRun {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  std::string out;  // what it wrote to standard output
  std::string err;  // what it wrote to standard error (empty with errorsIntoOutput)
};

struct CommandOptions {
  std::string workingFolder;             // where it runs; "" for this process's own
  std::vector<std::string> environment;  // "NAME=value" settings added to this process's
  uint64_t addressSpaceLimit = 0;        // bytes it may map (as ulimit -v); 0 for no limit
  uint64_t fileSizeLimit = 0;            // bytes a file it writes may hold (as ulimit -f, with
                                         // SIGXFSZ ignored: a write past it fails); 0 for no limit
  bool errorsIntoOutput = false;         // both outputs into out, in the order written (2>&1)
};

// command[0] is the program's path (relative to workingFolder when it has one); the rest are
// its arguments, each passed as it stands. Runs it to the end.
CommandRun RunCommand(const std::vector<std::string>& command, const CommandOptions& options = {});

// A program whose standard error is read while it runs, for tests that act on what it says
// (send a signal once a line shows); its standard output is kept for the end.
class RunningCommand {
 public:
  explicit RunningCommand(const std::vector<std::string>& command);
  ~RunningCommand();  // kills the program if it still runs
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  // Reads standard error until the occurrence-th line holding text arrives; false at the end
  // of the output or after timeoutSeconds.
  bool WaitForErrorLine(const std::string& text, double timeoutSeconds, int occurrence = 1);
  void Signal(int signal);
  // Waits up to timeoutSeconds for the end; kills the program and answers false after that.
  bool Finish(double timeoutSeconds, CommandRun* result);

 private:
  pid_t pid_ = -1;
  int errorPipe_ = -1;
  int outputPipe_ = -1;  // small outputs only: it is read once the program has ended
  std::string err_;
  std::string out_;
};
