// The fixed numbers of the three game files: signature, versions and record sizes.
// The readers and the checks both locate fields with these, so each lives only here.
#pragma once

#include <cstdint>

namespace inspect {

constexpr uint32_t kGameFileSignature = 0x12121212;

// .mds
constexpr int32_t kSkeletonVersion = 1;
constexpr uint64_t kSkeletonHeaderSize = 12;
constexpr uint64_t kBoneEntrySize = 8;  // parent, name offset

// .mdm
constexpr int32_t kMeshVersion = 2;
constexpr uint64_t kMeshHeaderSize = 36;
constexpr uint64_t kSurfaceEntrySize = 20;
constexpr uint64_t kTriangleSize = 12;
constexpr uint64_t kVertexSize = 28;
constexpr uint64_t kWeightSize = 20;

// .mda
constexpr int32_t kAnimationVersion = 2;
constexpr uint64_t kAnimationHeaderSize = 28;
constexpr uint64_t kBonePoseSize = 28;
constexpr uint64_t kRootDeltaSize = 12;
constexpr uint64_t kBoundsSize = 28;

}  // namespace inspect
