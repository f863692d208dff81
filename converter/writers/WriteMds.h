// The skeleton file: the kept bones with their parents and names.
#pragma once

#include "core/Converter.h"

// Writes baseName + ".mds". Returns false, after printing why, when the file cannot be
// written; an existing file of that name is then left as it was.
bool WriteMds(const Converter& converter);
