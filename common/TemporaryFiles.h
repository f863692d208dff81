// The named temporary files a command has beside its outputs, so that none outlives it:
//  - while it runs they are listed, and a program that calls RemoveTemporariesOnSignals has
//    them removed when SIGINT, SIGTERM or SIGHUP ends it;
//  - their names carry the writer's process id ("NAME.part-PID-N") and the writer holds a lock
//    on them (flock) while they are open, so a later run can tell the leftovers of a process
//    that no longer exists (SIGKILL, a power cut) from a file still being written, and removes
//    them (RemoveLeftoverTemporaries).
#pragma once

#include <string>

// A fresh temporary name for an output at path.
std::string TemporaryNameFor(const std::string& path);

// Lists name for removal on a signal; answers a ticket for ForgetTemporary (-1 when the list
// is full: the file is then left to a later run's clean-up).
int RememberTemporary(const std::string& name);
void ForgetTemporary(int ticket);

// From here on SIGINT, SIGTERM and SIGHUP remove the listed files, then end the process as the
// signal would have. brantwick, which handles them itself (its Ctrl-C is the export's Cancel),
// does not call it: its parent process removes what an ended child left.
void RemoveTemporariesOnSignals();

// Removes the listed files now (async-signal-safe: a handler of the program's own may call it).
void RemoveRememberedTemporaries();

// Removes from folder the temporaries of processes of this user that no longer exist: a name of
// the form above, NAME ending in an extension the commands write (.skl, .mds, .mdm, .mda, .glb,
// .html), whose process id is not running and whose file no process holds locked.
// Answers how many it removed. Done once per folder per process by SafeOutputFile.
int RemoveLeftoverTemporaries(const std::string& folder);
