// How many of a vertex's weights the stages walk.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/Converter.h"

// numWeights, held to the length of the weights array so that a count that does not match
// the array (a negative one included) can never send a loop past its end.
inline int WeightsInUse(const Vertex& vertex) {
  const int stored = static_cast<int>(vertex.weights.size());
  return std::clamp(static_cast<int>(vertex.numWeights), 0, stored);
}
