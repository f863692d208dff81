// A way for tests to stop a command at the moments that matter for what it leaves on disk,
// which cannot be reached by timing from outside (an unnamed temporary shows no name to wait
// for). QUARNEL_FAULT_SIGNAL=POINT:SIGNAL, SIGNAL one of TERM, INT, KILL, STOP, makes the process
// send itself that signal when it reaches POINT (STOP holds it there until a SIGCONT, so that
// runs at once meet at the same point):
//   writing     an output's bytes are in its temporary file, which is not yet named or closed
//   committing  every temporary of the command's output (quarnel's three files, the others'
//               one) is finished under its temporary name, and none is renamed into place yet
//               (quarnel holds its folder's lock by then)
// Nothing else reads the variable; a run without it is not changed.
#pragma once

// Raises the configured signal when point is the configured point.
void SignalAtFaultPoint(const char* point);
