// Reads a ".skl" text file into the Converter.
#pragma once

#include "core/Converter.h"

// Reads converter.inputFileName. Returns false after printing "Invalid model file!\n" or
// "Invalid version!\n" (nothing is added to the model then). Malformed frames, a file that ends
// inside an announced entry and indices that point nowhere end the process through FatalError.
bool LoadModel(Converter& converter);
