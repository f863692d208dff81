// Wall-clock and CPU time of a piece of work, for the bench programs.
//
// On a shared machine the wall clock also counts the time other programs hold the core, so
// the CPU time of this process (user and system) is the steadier figure; it leaves out waiting
// for the disk.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>

struct Seconds {
  double wall = 0.0;
  double cpu = 0.0;

  Seconds& operator+=(const Seconds& other) {
    wall += other.wall;
    cpu += other.cpu;
    return *this;
  }
};

inline double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline Seconds SecondsOf(const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  const auto wallStart = Clock::now();
  const double cpuStart = ProcessCpuSeconds();
  work();
  return Seconds{std::chrono::duration<double>(Clock::now() - wallStart).count(),
                 ProcessCpuSeconds() - cpuStart};
}

// The smallest of several runs, each clock on its own: the least disturbed run.
inline void KeepBest(Seconds& best, const Seconds& run) {
  best.wall = std::min(best.wall, run.wall);
  best.cpu = std::min(best.cpu, run.cpu);
}

constexpr Seconds kNoRunYet{1e30, 1e30};

inline Seconds BestSecondsOf(int runs, const std::function<void()>& work) {
  Seconds best = kNoRunYet;
  for (int i = 0; i < runs; ++i) {
    KeepBest(best, SecondsOf(work));
  }
  return best;
}
