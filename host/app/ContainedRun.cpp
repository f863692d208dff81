#include "ContainedRun.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "SceneReaderWatch.h"
#include "TemporaryFiles.h"

namespace {

volatile pid_t child = 0;

constexpr int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal sent with kill() has a code of zero or less; one a terminal sends to the whole
// foreground group (Ctrl-C, Ctrl-\) comes from the kernel and has already reached the child.
void PassOn(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;  // the code this handler interrupts may be reading it
  const bool sentToThisProcess = info == nullptr || info->si_code <= 0;
  if (child > 0 && (sentToThisProcess || signal == SIGTERM)) kill(child, signal);
  errno = savedErrno;
}

void PassSignalsOnToChild() {
  struct sigaction passing = {};
  passing.sa_sigaction = PassOn;
  passing.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&passing.sa_mask);
  for (int signal : kPassedOn) {
    struct sigaction current;
    // A signal ignored when brantwick started (nohup, a background job) stays ignored.
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaction(signal, &passing, nullptr);
  }
}

// The signals by which a reader ends itself: a fault, an abort or an assertion.
bool IsReaderFault(int signal) {
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
    case SIGABRT:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
      return true;
    default:
      return false;
  }
}

// Ends this process as the child ended, so that whoever runs brantwick sees the same.
int EndBySignal(int signal) {
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  kill(getpid(), signal);
  return 128 + signal;  // a signal that does not end a process (none of the child's can)
}

int WaitForChild(pid_t pid, int* status) {
  while (waitpid(pid, status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return 0;
}

}  // namespace

int RunWithSceneReaderContained(const std::string& scenePath,
                                const std::vector<std::string>& outputFolders,
                                const std::function<int()>& body) {
  // Shared with the child: it notes there when assimp is reading.
  void* shared = mmap(nullptr, sizeof(std::sig_atomic_t), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return body();
  auto* reading = static_cast<volatile std::sig_atomic_t*>(shared);
  *reading = 0;
  std::fflush(nullptr);  // nothing buffered is written twice
  // A SIGCHLD ignored by whoever started brantwick would reap the child unseen, and its
  // status with it.
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGCHLD, &standard, nullptr);
  // The signals passed on are held from before the fork until the parent passes them on, so
  // that one sent in between waits for the handler instead of ending the parent alone.
  sigset_t passed;
  sigset_t earlier;
  sigemptyset(&passed);
  for (int signal : kPassedOn) sigaddset(&passed, signal);
  sigprocmask(SIG_BLOCK, &passed, &earlier);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    sigprocmask(SIG_SETMASK, &earlier, nullptr);
    munmap(shared, sizeof(std::sig_atomic_t));
    return body();
  }
  if (pid == 0) {
    sigprocmask(SIG_SETMASK, &earlier, nullptr);
    // The child goes with its parent: a brantwick killed outright leaves no export running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    WatchSceneReading(reading);
    return body();
  }
  child = pid;
  PassSignalsOnToChild();
  sigprocmask(SIG_SETMASK, &earlier, nullptr);
  int status = 0;
  const int waited = WaitForChild(pid, &status);
  child = 0;
  const bool wasReading = *reading != 0;
  munmap(shared, sizeof(std::sig_atomic_t));
  if (waited != 0) return 1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  const int signal = WTERMSIG(status);
  for (const std::string& folder : outputFolders) RemoveLeftoverTemporaries(folder);
  if (wasReading && signal == SIGKILL) {
    std::fprintf(
        stderr,
        "brantwick: %s: the scene reader was killed (signal %d) while it read the file: it ran"
        " out of memory, or was stopped from outside\n",
        scenePath.c_str(), signal);
    return 1;
  }
  if (wasReading && IsReaderFault(signal)) {
    std::fprintf(
        stderr,
        "brantwick: %s: the scene reader stopped (signal %d): the file is damaged or not one"
        " assimp can read\n",
        scenePath.c_str(), signal);
    return 1;
  }
  return EndBySignal(signal);
}
