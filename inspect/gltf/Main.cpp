// quarnel-gltf BASENAME OUTPUT.glb [--fps N] [--bind-frame F]
#include <iostream>

#include "OutOfMemory.h"
#include "QuarnelGltf.h"
#include "TemporaryFiles.h"

int main(int argc, char** argv) {
  RemoveTemporariesOnSignals();
  return RunReportingOutOfMemory("quarnel-gltf", [&] {
    return inspect::RunQuarnelGltf(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  });
}
