#include "CommandSeconds.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

extern char** environ;

namespace {

double CpuOf(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

bool RunOnce(const std::vector<std::string>& argv, Seconds* seconds) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return false;
  seconds->wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  seconds->cpu = CpuOf(usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

CommandTiming TimeCommand(const std::vector<std::string>& argv, int runs) {
  CommandTiming timing;
  timing.succeeded = true;
  for (int run = 0; run < runs; ++run) {
    Seconds seconds;
    if (!RunOnce(argv, &seconds)) {
      timing.succeeded = false;
      return timing;
    }
    KeepBest(timing.seconds, seconds);
  }
  return timing;
}

int PinToOneCore(int core) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
  for (int c = CPU_SETSIZE - 1; core < 0 && c >= 0; --c) {
    if (CPU_ISSET(c, &allowed)) core = c;
  }
  if (core < 0 || core >= CPU_SETSIZE) return -1;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  return sched_setaffinity(0, sizeof one, &one) == 0 ? core : -1;
}
