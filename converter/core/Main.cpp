// quarnel BASENAME [animOnly] [baseOnly] [keepMovement] [removeMovement] [scale S] [offset X Y Z]
//
// Reads BASENAME.skl and writes BASENAME.mds, BASENAME.mdm and BASENAME.mda.

#include "core/RunConverter.h"

namespace {

// Static so that it is also destroyed when a fatal error ends the process through exit().
Converter theConverter;

}  // namespace

int main(int argc, char** argv) {
  return RunConverter(theConverter, argc, argv);
}
