// The bones that go into the output files, in input order.
#pragma once

#include <vector>

#include "core/Converter.h"

// Indices into bones of the bones whose usedBones bit is set, in input order. Position k in
// the result is the bone's number in every output file.
std::vector<int> KeptBoneIndices(const Converter& converter);
