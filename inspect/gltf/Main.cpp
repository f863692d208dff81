// The quarnel-gltf command: a character as one glTF 2.0 binary. Its options are read, and
// listed for --help, in GltfCommandLine.cpp.
#include <iostream>

#include "CommandReport.h"
#include "OutOfMemory.h"
#include "QuarnelGltf.h"
#include "ReturnFreedMemory.h"
#include "TemporaryFiles.h"

int main(int argc, char** argv) {
  RemoveTemporariesOnSignals();
  inspect::ReturnLargeBlocksWhenFreed();
  const int status = RunReportingOutOfMemory("quarnel-gltf", [&] {
    return inspect::RunQuarnelGltf(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr);
  });
  return FinishStandardOutput("quarnel-gltf", status);
}
