// Small builders that put a model together in code, the way the loader would leave it:
// records appended one by one, numWeights equal to the number of weights, one pose per bone
// in every frame. Tests then set whatever else they need directly on the records.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Converter.h"

namespace model_builder {

struct WeightSpec {
  int bone = -1;
  float weight = 0.0f;
  Vec3 offset;
};

// A bone's pose in one frame; the axes default to the unit axes.
struct Pose {
  Vec3 offset;
  Vec3 xAxis{1.0f, 0.0f, 0.0f};
  Vec3 yAxis{0.0f, 1.0f, 0.0f};
  Vec3 zAxis{0.0f, 0.0f, 1.0f};
};

struct CornerSpec {
  int vertex = 0;
  float u = 0.0f;
  float v = 0.0f;
};

// Returns the new bone's index.
inline int AddBone(Converter& converter, const std::string& name, int parent = -1) {
  auto bone = std::make_unique<Bone>();
  bone->name = name;
  bone->index = static_cast<int32_t>(converter.bones.size());
  bone->parent = parent;
  converter.bones.push_back(std::move(bone));
  return static_cast<int>(converter.bones.size()) - 1;
}

// Returns the new vertex's index.
inline int AddVertex(Converter& converter, const std::vector<WeightSpec>& weights) {
  auto vertex = std::make_unique<Vertex>();
  for (const WeightSpec& spec : weights) {
    auto weight = std::make_unique<VertexWeight>();
    weight->bone = spec.bone;
    weight->offset = spec.offset;
    weight->weight = spec.weight;
    vertex->weights.push_back(std::move(weight));
  }
  vertex->numWeights = static_cast<int32_t>(vertex->weights.size());
  converter.vertices.push_back(std::move(vertex));
  return static_cast<int>(converter.vertices.size()) - 1;
}

// One pose per entry, in bone order; pass as many poses as there are bones. Returns the new
// frame's index.
inline int AddFrame(Converter& converter, const std::vector<Pose>& poses) {
  auto frame = std::make_unique<Frame>();
  for (const Pose& pose : poses) {
    BoneFrame& boneFrame = frame->boneFrames.Add();
    boneFrame.offset = pose.offset;
    boneFrame.xAxis = pose.xAxis;
    boneFrame.yAxis = pose.yAxis;
    boneFrame.zAxis = pose.zAxis;
  }
  converter.frames.push_back(std::move(frame));
  return static_cast<int>(converter.frames.size()) - 1;
}

// A frame in which every bone sits at the origin with the unit axes.
inline int AddRestFrame(Converter& converter) {
  return AddFrame(converter, std::vector<Pose>(converter.bones.size()));
}

inline BoneFrame& PoseOf(Converter& converter, int frame, int bone) {
  return *converter.frames[frame]->boneFrames[bone];
}

inline VertexWeight& WeightOf(Converter& converter, int vertex, int weight) {
  return *converter.vertices[vertex]->weights[weight];
}

inline int AddTriangle(Converter& converter, int surfaceId, const CornerSpec& a,
                       const CornerSpec& b, const CornerSpec& c) {
  auto triangle = std::make_unique<Triangle>();
  triangle->surfaceId = surfaceId;
  const CornerSpec* specs[3] = {&a, &b, &c};
  for (int k = 0; k < 3; ++k) {
    triangle->corners[k].vertex = specs[k]->vertex;
    triangle->corners[k].u = specs[k]->u;
    triangle->corners[k].v = specs[k]->v;
  }
  converter.triangles.push_back(std::move(triangle));
  return static_cast<int>(converter.triangles.size()) - 1;
}

inline Surface& AddSurface(Converter& converter, int id, const std::string& name) {
  auto surface = std::make_unique<Surface>();
  surface->id = id;
  surface->name = name;
  converter.surfaces.push_back(std::move(surface));
  return *converter.surfaces.back();
}

// The per-surface lists are normally derived from the triangles; these fill them by hand.
inline int AddSurfaceVertex(Surface& surface, int vertexIndex, float u = 0.0f, float v = 0.0f) {
  SurfaceVertex& surfaceVertex = surface.surfaceVertices.Add();
  surfaceVertex.vertexIndex = vertexIndex;
  surfaceVertex.u = u;
  surfaceVertex.v = v;
  return static_cast<int>(surface.surfaceVertices.size()) - 1;
}

inline void AddSurfaceTriangle(Surface& surface, int a, int b, int c) {
  SurfaceTriangle& triangle = surface.surfaceTriangles.Add();
  triangle.corners[0] = a;
  triangle.corners[1] = b;
  triangle.corners[2] = c;
}

}  // namespace model_builder
