// The converter's command line: a base name, then option words in any order.
#pragma once

#include "core/Converter.h"

// Fills baseName, inputFileName and the option fields. False when there is no usable base
// name. Option words are compared without regard to ASCII case; values are read with atof.
bool ParseCommandLine(Converter& converter, int argc, const char* const* argv);
