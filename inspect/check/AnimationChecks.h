// The .mda values: as many bones as the .mds, finite floats, a still first frame, boxes that
// hold the origin with the radius they state; warnings for quaternions that are not unit.
#pragma once

#include <cstdint>
#include <string>

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

// The skeleton a clip is checked against: its bone count (-1 without one) and its file.
struct BonesOfSkeleton {
  int64_t count = -1;
  std::string file;
};

void CheckAnimation(const Animation& animation, const BonesOfSkeleton& skeleton,
                    FileFindings& findings);

// Off 1 by more than this, a quaternion no longer stands for a pure rotation.
constexpr float kQuaternionLengthTolerance = 1e-3f;

}  // namespace inspect
