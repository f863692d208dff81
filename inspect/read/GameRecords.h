// The three game files as a game reads them: plain records, nothing of the converter's own.
//
// Bone numbers are those of the .mds file throughout; a pose is relative to its bone's parent
// in the same frame. The readers (SkeletonReader.h, MeshReader.h, AnimationReader.h) fill these
// records from the bytes alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inspect {

struct Float3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// x, y, z, w as stored: not renormalised, not sign-adjusted.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

// --- .mds ---

struct SkeletonBone {
  int32_t parent = -1;  // bone number in this file, or -1
  uint32_t nameStart = 0;  // where the name stands in Skeleton::names
  uint32_t nameLength = 0;
};

// The names stand back to back in one string rather than in a string each: a skeleton of
// millions of bones then takes about the memory its file does.
struct Skeleton {
  std::vector<SkeletonBone> bones;
  std::string names;

  std::string_view Name(std::size_t bone) const {
    return std::string_view(names).substr(bones[bone].nameStart, bones[bone].nameLength);
  }
  void AddBone(int32_t parent, std::string_view name) {
    bones.push_back({parent, static_cast<uint32_t>(names.size()), static_cast<uint32_t>(name.size())});
    names += name;
  }
};

// --- .mdm ---

struct MeshWeight {
  int32_t bone = 0;
  Float3 offset;  // the vertex position in the bone's own axes
  float weight = 0.0f;
};

struct MeshVertex {
  float u = 0.0f;
  float v = 0.0f;
  Float3 normal;
  int32_t firstWeight = 0;           // as stored: index into the whole weight block
  std::vector<MeshWeight> weights;   // the vertex's numWeights records, in file order
};

struct MeshTriangle {
  int32_t corners[3] = {0, 0, 0};  // indices into the surface's own vertices, stored order
};

struct MeshSurface {
  int32_t id = 0;
  std::vector<MeshVertex> vertices;
  std::vector<MeshTriangle> triangles;
};

struct Mesh {
  std::vector<MeshSurface> surfaces;
};

// --- .mda ---

struct BonePose {
  Quaternion rotation;
  Float3 position;
};

struct FrameBounds {
  Float3 min;
  Float3 max;
  float radius = 0.0f;
};

struct AnimationFrame {
  std::vector<BonePose> poses;  // one per bone, in .mds order
  Float3 rootDelta;
  FrameBounds bounds;
};

struct Animation {
  int32_t numBones = 0;
  std::vector<AnimationFrame> frames;
};

// The files of one base name; a file that was not asked for or not found is absent.
struct GameModel {
  bool hasSkeleton = false;
  bool hasMesh = false;
  bool hasAnimation = false;
  Skeleton skeleton;
  Mesh mesh;
  Animation animation;
};

}  // namespace inspect
