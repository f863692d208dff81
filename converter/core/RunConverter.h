// The converter's run: command line, load, the twelve processing stages, the writers.
#pragma once

#include "core/Converter.h"

// Returns the process exit status: 0 after a conversion, and after printing the usage or the
// version it was asked for; 1 when a word's value, the input or an output file failed; 2
// without a base name.
int RunConverter(Converter& converter, int argc, const char* const* argv);

struct ProcessingStage {
  const char* name;
  void (*run)(Converter& converter);
};

// The twelve stages in their fixed order. Later stages rely on the work of earlier ones, so
// the order is part of the output format.
const ProcessingStage* ProcessingStages(int* count);

// Runs every stage, always all of them, in order.
void RunStages(Converter& converter);
