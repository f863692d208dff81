// Memory running out ends a command with a message and a status a build script understands,
// not with an abort: it can run out anywhere, on a large file or a small machine.
#pragma once

#include <functional>

// Runs body and answers its exit status. When memory runs out inside it (std::bad_alloc), says
// "PROGRAM: Out of memory" on standard error and answers 1. Commands write their files through
// SafeOutputFile, whose temporary file goes when the unwinding passes it, so nothing
// half-written stays behind.
int RunReportingOutOfMemory(const char* program, const std::function<int()>& body);
