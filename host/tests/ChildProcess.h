// Runs a program of the build as a child process, the way a user or a script would, and
// collects what it printed and how it ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct ChildResult {
  int exitStatus = -1;  // -1 when the child did not exit normally
  int signal = 0;       // the signal that ended it, if any
  std::string out;
  std::string err;
};

// Runs to the end; environment holds "NAME=value" settings added for the child.
ChildResult RunChild(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});

// A child whose standard error is read line by line while it runs; its standard output is
// kept for the end.
class RunningChild {
 public:
  explicit RunningChild(const std::vector<std::string>& command);
  ~RunningChild();  // kills the child if it still runs
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  // Reads standard error until the occurrence-th line holding text arrives; false at the end
  // of the output or after timeoutSeconds.
  bool WaitForErrorLine(const std::string& text, double timeoutSeconds, int occurrence = 1);
  void Signal(int signal);
  // Waits up to timeoutSeconds for the end; kills the child and answers false after that.
  bool Finish(double timeoutSeconds, ChildResult* result);

 private:
  pid_t pid_ = -1;
  int errorPipe_ = -1;
  int outputPipe_ = -1;  // small outputs only: it is read once the child has ended
  std::string err_;
  std::string out_;
};
