// The converter's one way to stop a run from deep inside: print and exit with status 1.
#pragma once

#include <string>

// Writes message to standard output as it stands (no line feed is added) and ends the
// process with status 1 through the normal exit, so static objects are destroyed and
// output is flushed.
[[noreturn]] void FatalError(const std::string& message);
