// Orders each vertex's weights from heaviest to lightest.
#pragma once

#include "core/Converter.h"

// An exchange sort over the first numWeights entries: for each position, every later entry
// that is strictly heavier is swapped into it. Whole weight records move, so bone, offset and
// weight stay together. Equal weights may end in a different relative order than they came.
// A vertex with many weights gets the same order in O(n log n) (see HeaviestFirstOrder.h).
void SortVertexWeights(Converter& converter);
