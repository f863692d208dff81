// The sizes in bytes of the fixed records of the three files, for the writers that lay the
// files out and for the bounds checked before the mesh is built. The game-file readers keep a
// description of their own, written from the format pages; a test holds the two to the same
// numbers.
#pragma once

#include <cstdint>

namespace mds {
constexpr uint64_t kHeaderSize = 12;
constexpr uint64_t kBoneEntrySize = 8;
}  // namespace mds

namespace mdm {
constexpr uint64_t kHeaderSize = 36;
constexpr uint64_t kSurfaceSize = 20;
constexpr uint64_t kTriangleSize = 12;
constexpr uint64_t kVertexSize = 28;
constexpr uint64_t kWeightSize = 20;
}  // namespace mdm

namespace mda {
constexpr uint64_t kHeaderSize = 28;
constexpr uint64_t kBoneFrameSize = 28;
constexpr uint64_t kRootDeltaSize = 12;
constexpr uint64_t kBoundsSize = 28;
}  // namespace mda

// Offsets and counts are signed 32-bit on disk; a larger file could not address itself.
constexpr uint64_t kLargestAddressableFile = 0x7FFFFFFF;
