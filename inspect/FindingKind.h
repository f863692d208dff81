// The kinds of finding: a closed list, each with the stable name scripts and tests compare
// (docs/inspect.md lists exactly these) and whether it is a fault or a warning.
#pragma once

#include <cstddef>

namespace inspect {

enum class Severity { Fault, Warning };

enum class FindingKind {
  // Faults: the file breaks its format.
  Open,
  FileSize,
  Signature,
  Version,
  Count,
  HeaderOffset,
  NameOffset,
  SurfaceLayout,
  FirstWeight,
  TriangleIndex,
  WeightBone,
  WeightValue,
  WeightOrder,
  Parent,
  ParentCycle,
  BoneCount,
  NonFinite,
  RootDelta,
  BoundsBox,
  // Warnings: the files are valid, but a person should know.
  QuaternionLength,
  ZeroNormal,
  WeightSum,
  Bounds,
  OrphanPose,
  EmptyMesh,
  NoFrames,
  TravelInPoses,
};

constexpr std::size_t kFindingKindCount = static_cast<std::size_t>(FindingKind::TravelInPoses) + 1;

// "file-size" for FindingKind::FileSize.
const char* KindName(FindingKind kind);
Severity SeverityOf(FindingKind kind);

}  // namespace inspect
