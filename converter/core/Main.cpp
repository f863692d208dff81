// quarnel BASENAME [animOnly] [baseOnly] [keepMovement] [removeMovement] [scale S] [offset X Y Z]
// quarnel --help | --version
//
// Reads BASENAME.skl and writes BASENAME.mds, BASENAME.mdm and BASENAME.mda.

#include <cstdio>
#include <new>

#include "TemporaryFiles.h"
#include "core/RunConverter.h"

namespace {

// Static so that it is also destroyed when a fatal error ends the process through exit().
Converter theConverter;

}  // namespace

int main(int argc, char** argv) {
  // Memory can run out anywhere, on a large model or a small machine; the user gets a message
  // and a status a build script understands, not an abort. The outputs are written through
  // temporary files, so nothing half-written is left behind; nor when a signal ends the run.
  RemoveTemporariesOnSignals();
  try {
    return RunConverter(theConverter, argc, argv);
  } catch (const std::bad_alloc&) {
    std::printf("Out of memory\n");
    return 1;
  }
}
