// The three game files as a game reads them: plain records, nothing of the converter's own.
//
// Bone numbers are those of the .mds file throughout; a pose is relative to its bone's parent
// in the same frame. The readers (SkeletonReader.h, MeshReader.h, AnimationReader.h) fill these
// records from the bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
  int32_t parent = -1;     // bone number in this file, or -1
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
    bones.push_back(
        {parent, static_cast<uint32_t>(names.size()), static_cast<uint32_t>(name.size())});
    names += name;
  }
};

// --- .mdm ---

struct MeshWeight {
  int32_t bone = 0;
  Float3 offset;  // the vertex position in the bone's own axes
  float weight = 0.0f;
};

// A vertex's weights: a view of its run of records in its surface's weightRecords.
class MeshWeights {
 public:
  MeshWeights() = default;
  MeshWeights(const MeshWeight* first, std::size_t count) : first_(first), count_(count) {}
  const MeshWeight* begin() const { return first_; }
  const MeshWeight* end() const { return first_ + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const MeshWeight& operator[](std::size_t index) const { return first_[index]; }

 private:
  const MeshWeight* first_ = nullptr;
  std::size_t count_ = 0;
};

struct MeshVertex {
  float u = 0.0f;
  float v = 0.0f;
  Float3 normal;
  int32_t firstWeight = 0;  // as stored: index into the whole weight block
  MeshWeights weights;      // the vertex's numWeights records, in file order
};

struct MeshTriangle {
  int32_t corners[3] = {0, 0, 0};  // indices into the surface's own vertices, stored order
};

// The weights of all a surface's vertices stand in one array, each vertex viewing its own run,
// rather than in a vector each: a mesh of millions of vertices then takes about the memory its
// file does. A copy views its own array; a move keeps the array and so the views.
struct MeshSurface {
  int32_t id = 0;
  std::vector<MeshVertex> vertices;
  std::vector<MeshTriangle> triangles;
  std::vector<MeshWeight> weightRecords;

  MeshSurface() = default;
  MeshSurface(const MeshSurface& other)
      : id(other.id),
        vertices(other.vertices),
        triangles(other.triangles),
        weightRecords(other.weightRecords) {
    RepointWeights(other.weightRecords, weightRecords);
  }
  MeshSurface(MeshSurface&&) noexcept = default;
  MeshSurface& operator=(const MeshSurface& other) {
    if (this != &other) *this = MeshSurface(other);
    return *this;
  }
  MeshSurface& operator=(MeshSurface&&) noexcept = default;

 private:
  // Views into `from` become the same runs of `to`, a copy of it; other views stay.
  void RepointWeights(const std::vector<MeshWeight>& from, const std::vector<MeshWeight>& to) {
    const std::less<const MeshWeight*> before;
    const MeshWeight* start = from.data();
    const MeshWeight* stop = from.data() + from.size();
    for (MeshVertex& vertex : vertices) {
      const MeshWeight* first = vertex.weights.begin();
      if (vertex.weights.empty() || before(first, start) || !before(first, stop)) continue;
      vertex.weights = MeshWeights(to.data() + (first - start), vertex.weights.size());
    }
  }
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
