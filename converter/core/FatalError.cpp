#include "core/FatalError.h"

#include <cstdio>
#include <cstdlib>

void FatalError(const std::string& message) {
  std::printf("%s", message.c_str());
  std::exit(1);
}
