// Runs the exports and conversions as processes, several at once, each with its output in a
// file of its own so that the lines of one never mix with another's.
//
// SIGINT, SIGTERM and SIGHUP are held back for the whole run (HoldStopSignals) and taken only
// while waiting for processes: the run then stops its processes with the same signal, waits for
// them, and says which signal came, so that the caller cleans up before it ends.
#pragma once

#include <string>
#include <vector>

struct ProcessJob {
  std::vector<std::string> arguments;  // the program's path first
  std::string logPath;                 // standard output and standard error both go here
  std::string errorLogPath;            // when given, standard error goes here instead
};

struct ProcessOutcome {
  bool started = false;
  bool exited = false;   // else killed by a signal, or not started
  int status = 0;        // the exit status, the signal, or when not started the errno value
  std::string log;       // what it printed
  std::string errorLog;  // what it printed on standard error, when it had a log of its own
};

struct RunResult {
  std::vector<ProcessOutcome> outcomes;  // one per job, in job order
  int stopSignal = 0;                    // the signal that stopped the run, or 0
  // The first job (in job order) that failed, or -1. Once one fails, no further job starts;
  // those running are waited for.
  int failed = -1;
};

// Blocks the signals that stop a run; call once before the first job or temporary file.
void HoldStopSignals();

// A stop signal that came while no process was being waited for, or 0.
int PendingStopSignal();

// Runs jobs, at most `parallel` at once.
RunResult RunJobs(const std::vector<ProcessJob>& jobs, unsigned parallel);
