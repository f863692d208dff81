// The converter's one central object and the records it owns.
//
// Records are held in owned arrays: each element is allocated on its own and keeps its
// address while the array grows; records refer to each other by index. The vertices, their
// weights and the triangles are placed side by side by their own pools (RecordPool.h); the
// surface records and the bone poses, made by the tens of thousands, come from blocks instead
// (see PooledArray.h). The loader fills the model, the stages change it in place and fill the
// derived tables, the writers only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RootTravelThreshold.h"
#include "core/PooledArray.h"
#include "core/RecordPool.h"
#include "core/VectorMath.h"
#include "core/VertexCopies.h"

template <typename Record>
using OwnedArray = std::vector<std::unique_ptr<Record>>;

struct Bone {
  std::string name;
  int32_t index = 0;    // the number written on the bone's line; stored, never used
  int32_t parent = -1;  // index into bones, -1 for none
};

// The mesh writer writes these fields one at a time, in the file's order; this struct's own
// layout and padding are never written.
struct VertexWeight {
  int32_t bone = -1;  // index into bones (-1: no bone); compact numbering after bone compaction
  Vec3 offset;        // the vertex position in the bone's own axes
  float weight = 0.0f;

  QUARNEL_POOLED_RECORD(VertexWeight)
};

struct Vertex {
  // Weights in use. Stages reorder weights and may lower this count without removing array
  // entries, so every consumer walks the first numWeights entries, never weights.size().
  int32_t numWeights = 0;
  OwnedArray<VertexWeight> weights;

  QUARNEL_POOLED_RECORD(Vertex)
};

struct TriangleCorner {
  int32_t vertex = 0;  // index into vertices
  float u = 0.0f;
  float v = 0.0f;
};

struct Triangle {
  int32_t surfaceId = 0;  // a Surface id, not a position in surfaces
  TriangleCorner corners[3];

  QUARNEL_POOLED_RECORD(Triangle)
};

// A bone's pose in one frame; the axes are the rows of its rotation (see BoneFrameAxes).
struct BoneFrame {
  Vec3 offset;
  Vec3 xAxis;
  Vec3 yAxis;
  Vec3 zAxis;
};

struct Frame {
  PooledArray<BoneFrame> boneFrames;  // one per bone, in bone order
  Vec3 rootPosition;
  Vec3 rootDelta;
};

struct SurfaceVertex {
  int32_t vertexIndex = 0;  // index into vertices
  float u = 0.0f;
  float v = 0.0f;
  Vec3 normal;
};

// Three indices into the owning surface's surfaceVertices, in source corner order.
struct SurfaceTriangle {
  int32_t corners[3] = {0, 0, 0};
};

struct Surface {
  int32_t id = 0;
  std::string name;
  PooledArray<SurfaceVertex> surfaceVertices;
  PooledArray<SurfaceTriangle> surfaceTriangles;
  std::vector<Vec3> faceNormals;  // one per surface triangle
};

struct Converter {
  std::string baseName;
  std::string inputFileName;

  OwnedArray<Bone> bones;
  OwnedArray<Vertex> vertices;
  OwnedArray<Triangle> triangles;
  OwnedArray<Frame> frames;
  OwnedArray<Surface> surfaces;

  std::vector<FrameBounds> frameBounds;
  std::vector<bool> usedBones;
  int32_t usedBoneCount = 0;
  std::vector<int32_t> boneRemap;
  int32_t totalTriangles = 0;
  int32_t totalSurfaceVertices = 0;
  VertexCopies vertexCopies;
  int32_t rootBone = -1;

  bool writeMds = true;
  bool writeMdm = true;
  bool writeMda = true;
  bool keepMovement = false;
  bool removeMovement = false;
  std::string rootBoneName;  // the root bone as the "root" word names it; empty: by the usual names
  float movementThreshold = kRootTravelThreshold;
  float scale = 1.0f;
  bool offsetGiven = false;
  Vec3 offset;
};

// A bone frame's three axes as a matrix, rows X, Y, Z.
inline Mat3 BoneFrameAxes(const BoneFrame& frame) {
  return Mat3{{frame.xAxis, frame.yAxis, frame.zAxis}};
}

inline void SetBoneFrameAxes(BoneFrame& frame, const Mat3& axes) {
  frame.xAxis = axes.rows[0];
  frame.yAxis = axes.rows[1];
  frame.zAxis = axes.rows[2];
}
