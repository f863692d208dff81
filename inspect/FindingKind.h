// The kinds of finding: a closed list, each with the stable name scripts and tests compare
// (docs/inspect.md lists exactly these) and whether it is a fault or a warning.
#pragma once

#include <cstddef>

namespace inspect {

enum class Severity { kFault, kWarning };

enum class FindingKind {
  // Faults: the file breaks its format.
  kOpen,
  kFileSize,
  kSignature,
  kVersion,
  kCount,
  kHeaderOffset,
  kNameOffset,
  kSurfaceLayout,
  kFirstWeight,
  kTriangleIndex,
  kWeightBone,
  kWeightValue,
  kWeightOrder,
  kParent,
  kParentCycle,
  kBoneCount,
  kNonFinite,
  kRootDelta,
  kBoundsBox,
  // Warnings: the files are valid, but a person should know.
  kQuaternionLength,
  kZeroNormal,
  kWeightSum,
  kBounds,
  kOrphanPose,
  kEmptyMesh,
  kNoFrames,
  kTravelInPoses,
};

constexpr std::size_t kFindingKindCount = static_cast<std::size_t>(FindingKind::kTravelInPoses) + 1;

// "file-size" for FindingKind::kFileSize.
const char* KindName(FindingKind kind);
Severity SeverityOf(FindingKind kind);

}  // namespace inspect
