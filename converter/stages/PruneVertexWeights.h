// Drops the light tail of each vertex's weights.
#pragma once

#include "core/Converter.h"

// Expects weights sorted heaviest first. numWeights is cut at the first weight strictly below
// threshold; the dropped records stay in the array past numWeights. The remaining weights are
// not rescaled. The converter's chain passes 0.02f.
void PruneVertexWeights(Converter& converter, float threshold);
