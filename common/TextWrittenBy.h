// What a writer that streams into a FILE* writes, as one string: for the callers that want a
// streamed output whole (a test, a fuzz target, a page packed in memory).
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Throws std::bad_alloc when no memory stream can be had.
std::string TextWrittenBy(const std::function<void(std::FILE*)>& write);
