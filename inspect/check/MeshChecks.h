// The .mdm values: corners inside their surface, weights naming bones of the .mds in the order
// and range the format gives, finite floats; warnings for zero normals and light vertices.
#pragma once

#include <cstdint>

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

// boneCount is the .mds's, or -1 without it.
void CheckMesh(const Mesh& mesh, int64_t boneCount, FileFindings& findings);

// Below this, a vertex has lost a share of its weight a person would notice.
constexpr float kLowWeightSum = 0.9f;

}  // namespace inspect
