// brantwick SCENE OUTPUT.skl [options]: see AppOptions.h and docs/brantwick.md.
#include <string>
#include <vector>

#include "OutOfMemory.h"
#include "RunBrantwick.h"

int main(int argc, char** argv) {
  return RunReportingOutOfMemory("brantwick", [&] {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunBrantwick(arguments);
  });
}
