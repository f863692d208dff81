#include "ProcessRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

extern char** environ;

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kStopSignals) sigaddset(&set, signal);
  return set;
}

sigset_t WaitedSignals() {
  sigset_t set = StopSignals();
  sigaddset(&set, SIGCHLD);
  return set;
}

// The stop signals ignored when the command started (nohup, a shell's background job): its
// children inherit them ignored, as they would have without this command between.
sigset_t ignoredAtStart;

// SIGCHLD is held too, so that it waits pending for sigtimedwait; a handler makes sure it is
// kept rather than dropped as a signal nobody listens to.
void NoteChild(int) {}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The child starts with no signal held and the stop signals at their defaults, its output
// in its log and nothing to read. A negative answer is the errno value that kept it from
// starting.
pid_t Start(const ProcessJob& job) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, job.logPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (job.errorLogPath.empty()) {
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, job.errorLogPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults = WaitedSignals();
  for (int signal : kStopSignals) {
    if (sigismember(&ignoredAtStart, signal)) sigdelset(&defaults, signal);
  }
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  for (const std::string& argument : job.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? pid : -error;
}

void Record(ProcessOutcome& outcome, int waitStatus) {
  outcome.exited = WIFEXITED(waitStatus);
  outcome.status = outcome.exited ? WEXITSTATUS(waitStatus) : WTERMSIG(waitStatus);
}

bool Failed(const ProcessOutcome& outcome) {
  return !outcome.started || !outcome.exited || outcome.status != 0;
}

}  // namespace

void HoldStopSignals() {
  sigemptyset(&ignoredAtStart);
  for (int signal : kStopSignals) {
    struct sigaction current;
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
      sigaddset(&ignoredAtStart, signal);
    }
  }
  struct sigaction action = {};
  action.sa_handler = NoteChild;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCHLD, &action, nullptr);
  const sigset_t held = WaitedSignals();
  sigprocmask(SIG_BLOCK, &held, nullptr);
}

int PendingStopSignal() {
  sigset_t pending;
  sigpending(&pending);
  for (int signal : kStopSignals) {
    if (sigismember(&pending, signal)) return signal;
  }
  return 0;
}

RunResult RunJobs(const std::vector<ProcessJob>& jobs, unsigned parallel) {
  RunResult result;
  result.outcomes.resize(jobs.size());
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0;
  const sigset_t waited = WaitedSignals();
  const struct timespec pause = {0, 100 * 1000 * 1000};  // a lost SIGCHLD costs at most this
  for (;;) {
    while (result.failed < 0 && result.stopSignal == 0 && next < jobs.size() &&
           running.size() < parallel) {
      const pid_t pid = Start(jobs[next]);
      if (pid < 0) {
        result.outcomes[next].status = -pid;
        result.failed = static_cast<int>(next);
      } else {
        result.outcomes[next].started = true;
        running[pid] = next;
      }
      ++next;
    }
    if (running.empty()) break;
    const int signal = sigtimedwait(&waited, nullptr, &pause);
    if (signal > 0 && signal != SIGCHLD && result.stopSignal == 0) {
      result.stopSignal = signal;
      for (const auto& [pid, index] : running) kill(pid, signal);
    }
    int waitStatus = 0;
    pid_t done;
    while ((done = waitpid(-1, &waitStatus, WNOHANG)) > 0) {
      auto found = running.find(done);
      if (found == running.end()) continue;
      ProcessOutcome& outcome = result.outcomes[found->second];
      Record(outcome, waitStatus);
      outcome.log = ReadWhole(jobs[found->second].logPath);
      if (!jobs[found->second].errorLogPath.empty())
        outcome.errorLog = ReadWhole(jobs[found->second].errorLogPath);
      const int index = static_cast<int>(found->second);
      running.erase(found);
      // A failure starts no further job, since the set is lost whatever they do, but lets those
      // running end: every job before the failed one then ends too, and the first failure in
      // job order is the one reported, the same on every run whatever the timing.
      if (Failed(outcome) && result.stopSignal == 0 &&
          (result.failed < 0 || index < result.failed)) {
        result.failed = index;
      }
    }
  }
  return result;
}
