// The layout of the three game files as their format pages give it: the signature, each file's
// version and header fields, each record's size and the places of its fields, and where each
// block starts for the counts a header gives. The readers and the checks both locate fields with
// these, so each number lives only here.
#pragma once

#include <cstdint>

namespace inspect {

constexpr uint32_t kGameFileSignature = 0x12121212;

// Every header begins with the signature, then the version.
constexpr uint64_t kSignatureField = 0;
constexpr uint64_t kVersionField = 4;

// .mds: header, a table of one entry a bone, then the names back to back, each ending in a zero.
namespace mds {

constexpr int32_t kVersion = 1;
constexpr uint64_t kHeaderSize = 12;
constexpr uint64_t kNumBonesField = 8;

constexpr uint64_t kEntrySize = 8;
constexpr uint64_t kEntryParent = 0;
constexpr uint64_t kEntryNameOffset = 4;

constexpr uint64_t EntryAt(uint64_t bone) { return kHeaderSize + kEntrySize * bone; }

}  // namespace mds

// .mdm: header, the surface table, then the triangles, vertices and weights of all surfaces, each
// block surface after surface.
namespace mdm {

constexpr int32_t kVersion = 2;
constexpr uint64_t kHeaderSize = 36;
constexpr uint64_t kNumSurfacesField = 8;
constexpr uint64_t kNumTrianglesField = 12;
constexpr uint64_t kNumVerticesField = 16;
constexpr uint64_t kOfsSurfacesField = 20;
constexpr uint64_t kOfsTrianglesField = 24;
constexpr uint64_t kOfsVerticesField = 28;
constexpr uint64_t kOfsWeightsField = 32;

constexpr uint64_t kSurfaceSize = 20;
constexpr uint64_t kSurfaceId = 0;
constexpr uint64_t kSurfaceNumVertices = 4;
constexpr uint64_t kSurfaceNumTriangles = 8;
constexpr uint64_t kSurfaceOfsVertices = 12;
constexpr uint64_t kSurfaceOfsTriangles = 16;

constexpr uint64_t kTriangleSize = 12;  // three corners of 4 bytes

constexpr uint64_t kVertexSize = 28;
constexpr uint64_t kVertexU = 0;
constexpr uint64_t kVertexV = 4;
constexpr uint64_t kVertexNormal = 8;
constexpr uint64_t kVertexNumWeights = 20;
constexpr uint64_t kVertexFirstWeight = 24;

constexpr uint64_t kWeightSize = 20;
constexpr uint64_t kWeightBone = 0;
constexpr uint64_t kWeightOffset = 4;
constexpr uint64_t kWeightValue = 16;

// Where each block starts, as the counts lay the file out.
struct Blocks {
  uint64_t surfaces = 0;
  uint64_t triangles = 0;
  uint64_t vertices = 0;
  uint64_t weights = 0;
};

constexpr Blocks BlocksFor(uint64_t surfaces, uint64_t triangles, uint64_t vertices) {
  Blocks blocks;
  blocks.surfaces = kHeaderSize;
  blocks.triangles = blocks.surfaces + kSurfaceSize * surfaces;
  blocks.vertices = blocks.triangles + kTriangleSize * triangles;
  blocks.weights = blocks.vertices + kVertexSize * vertices;
  return blocks;
}

}  // namespace mdm

// .mda: header, then every bone's pose frame after frame, every frame's root movement, every
// frame's bounds.
namespace mda {

constexpr int32_t kVersion = 2;
constexpr uint64_t kHeaderSize = 28;
constexpr uint64_t kNumFramesField = 8;
constexpr uint64_t kNumBonesField = 12;
constexpr uint64_t kOfsBoneFramesField = 16;
constexpr uint64_t kOfsRootDeltasField = 20;
constexpr uint64_t kOfsBoundsField = 24;

constexpr uint64_t kPoseSize = 28;
constexpr uint64_t kPoseRotation = 0;  // x, y, z, w
constexpr uint64_t kPosePosition = 16;

constexpr uint64_t kRootDeltaSize = 12;

constexpr uint64_t kBoundsSize = 28;
constexpr uint64_t kBoundsMin = 0;
constexpr uint64_t kBoundsMax = 12;
constexpr uint64_t kBoundsRadius = 24;

// Where each block starts, and where the file ends, as the counts lay it out. The caller makes
// sure the counts fit the file (and so 64 bits) first.
struct Blocks {
  uint64_t poses = 0;
  uint64_t rootDeltas = 0;
  uint64_t bounds = 0;
  uint64_t end = 0;
};

constexpr Blocks BlocksFor(uint64_t frames, uint64_t bones) {
  Blocks blocks;
  blocks.poses = kHeaderSize;
  blocks.rootDeltas = blocks.poses + kPoseSize * bones * frames;
  blocks.bounds = blocks.rootDeltas + kRootDeltaSize * frames;
  blocks.end = blocks.bounds + kBoundsSize * frames;
  return blocks;
}

constexpr uint64_t PoseAt(const Blocks& blocks, uint64_t frame, uint64_t bones, uint64_t bone) {
  return blocks.poses + kPoseSize * (frame * bones + bone);
}

}  // namespace mda

}  // namespace inspect
