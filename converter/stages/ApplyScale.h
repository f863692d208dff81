// Scales every position of the model by the converter's scale factor.
#pragma once

#include "core/Converter.h"

// Multiplies the weight offsets of every vertex and the position of every bone frame by
// scale. Axes are not scaled. A factor of exactly 1 leaves every bit as it is; any other
// factor, zero and negative ones included, is applied.
void ApplyScale(Converter& converter);
