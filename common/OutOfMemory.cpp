#include "OutOfMemory.h"

#include <cstdio>
#include <new>

int RunReportingOutOfMemory(const char* program, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Standard error is unbuffered: saying so needs no memory.
    std::fprintf(stderr, "%s: Out of memory\n", program);
    return 1;
  }
}
