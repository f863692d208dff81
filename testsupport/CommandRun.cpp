#include "CommandRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace {

std::vector<char*> PointerVector(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// This process's environment with the added settings in place of any of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
  std::vector<std::string> settings = added;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    const std::string prefix = setting.substr(0, setting.find('=') + 1);
    const bool replaced = std::any_of(added.begin(), added.end(), [&](const std::string& a) {
      return a.compare(0, prefix.size(), prefix) == 0;
    });
    if (!replaced) settings.push_back(setting);
  }
  return settings;
}

// Forks and runs the command with its outputs on the pipes' write ends. Everything the child
// needs is made before the fork, so that it calls only what is safe between fork and exec.
pid_t Start(const std::vector<std::string>& command, const CommandOptions& options, int outPipe[2],
            int errPipe[2]) {
  const std::vector<std::string> environment = ChildEnvironment(options.environment);
  std::vector<char*> argv = PointerVector(command);
  std::vector<char*> envp = PointerVector(environment);
  const std::string failure = "cannot run " + (command.empty() ? std::string() : command[0]) + "\n";
  const int errorTarget = options.errorsIntoOutput ? outPipe[1] : errPipe[1];
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errorTarget, STDERR_FILENO);
    if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) _exit(127);
    if (options.addressSpaceLimit > 0) {
      const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (options.fileSizeLimit > 0) {
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across execve
    }
    if (argv[0] != nullptr) execve(argv[0], argv.data(), envp.data());
    const ssize_t ignored = write(STDERR_FILENO, failure.data(), failure.size());
    (void)ignored;
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  return pid;
}

// Two pipes that no other child inherits (dup2 clears the flag on the child's copies).
bool MakePipes(int outPipe[2], int errPipe[2]) {
  if (pipe2(outPipe, O_CLOEXEC) != 0) return false;
  if (pipe2(errPipe, O_CLOEXEC) == 0) return true;
  close(outPipe[0]);
  close(outPipe[1]);
  return false;
}

void Decode(int status, CommandRun* result) {
  if (WIFEXITED(status)) result->status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result->signal = WTERMSIG(status);
}

// Reads whatever the descriptor has; false at its end.
bool ReadSome(int fd, std::string* into) {
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got <= 0) return false;
  into->append(buffer, static_cast<std::size_t>(got));
  return true;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

}  // namespace

CommandRun RunCommand(const std::vector<std::string>& command, const CommandOptions& options) {
  CommandRun result;
  int outPipe[2];
  int errPipe[2];
  if (!MakePipes(outPipe, errPipe)) return result;
  const pid_t pid = Start(command, options, outPipe, errPipe);
  // Both outputs are drained as they come, so that a program that writes much to one of them
  // never stalls on a full pipe.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      if (!ReadSome(fds[i].fd, i == 0 ? &result.out : &result.err)) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) Decode(status, &result);
  return result;
}

RunningCommand::RunningCommand(const std::vector<std::string>& command) {
  int outPipe[2];
  int errPipe[2];
  if (!MakePipes(outPipe, errPipe)) return;
  pid_ = Start(command, CommandOptions{}, outPipe, errPipe);
  outputPipe_ = outPipe[0];
  errorPipe_ = errPipe[0];
}

RunningCommand::~RunningCommand() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (errorPipe_ >= 0) close(errorPipe_);
  if (outputPipe_ >= 0) close(outputPipe_);
}

bool RunningCommand::WaitForErrorLine(const std::string& text, double timeoutSeconds,
                                      int occurrence) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (Occurrences(err_, text) < occurrence) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || errorPipe_ < 0) return false;
    pollfd fd{errorPipe_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    if (!ReadSome(errorPipe_, &err_)) return false;
  }
  return true;
}

void RunningCommand::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

bool RunningCommand::Finish(double timeoutSeconds, CommandRun* result) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    // Keep the pipes drained so that a program that writes much does not stall on them.
    pollfd fds[2] = {{errorPipe_, POLLIN, 0}, {outputPipe_, POLLIN, 0}};
    if (poll(fds, 2, 20) > 0) {
      if (fds[0].revents != 0) ReadSome(errorPipe_, &err_);
      if (fds[1].revents != 0) ReadSome(outputPipe_, &out_);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return false;
    }
  }
  pid_ = -1;
  while (ReadSome(errorPipe_, &err_)) {
  }
  while (ReadSome(outputPipe_, &out_)) {
  }
  Decode(status, result);
  result->err = err_;
  result->out = out_;
  return true;
}
