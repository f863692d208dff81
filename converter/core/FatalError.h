// The converter's one way to stop a run from deep inside: print and exit with status 1.
#pragma once

#include <string>

// Writes message to standard output as it stands (no line feed is added) and ends the
// process with status 1 through the normal exit, so static objects are destroyed and
// output is flushed. Standard error says the same of the file being read (RefusalLine.h),
// in RefusalDetail's words.
[[noreturn]] void FatalError(const std::string& message);

// The same, with standard error naming file and saying detail: for a refusal that concerns
// another file than the input, or that says more there than its standard-output message.
[[noreturn]] void FatalError(const std::string& message, const std::string& file,
                             const std::string& detail);

// A program that runs many conversions in one process (a fuzz target) cannot let one of them
// end the process. It installs a handler that leaves the run another way, by throwing; FatalError
// calls it in place of printing and exiting. Should the handler return, FatalError goes on as
// without one. nullptr removes the handler. The quarnel program installs none.
using FatalErrorHandler = void (*)(const std::string& message);
void SetFatalErrorHandler(FatalErrorHandler handler);
