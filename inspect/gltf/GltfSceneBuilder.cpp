#include "GltfSceneBuilder.h"

#include <cmath>
#include <limits>

#include "GltfJoints.h"
#include "GltfVertices.h"
#include "Placement.h"

namespace inspect {

namespace {

// Joint numbers are written as unsigned 16-bit values, and the weightless joint may need one.
constexpr std::size_t kMaxBones = std::numeric_limits<uint16_t>::max();

std::string NegativeWeightProblem(const Mesh& mesh, const std::string& baseName) {
  for (std::size_t s = 0; s < mesh.surfaces.size(); ++s) {
    const MeshSurface& surface = mesh.surfaces[s];
    for (std::size_t v = 0; v < surface.vertices.size(); ++v) {
      for (const MeshWeight& weight : surface.vertices[v].weights) {
        if (weight.weight < 0.0f) {
          return baseName + ".mdm: vertex " + std::to_string(v) + " of surface " + std::to_string(s) +
                 " has a negative weight (" + std::to_string(weight.weight) + "), which glTF cannot carry";
        }
      }
    }
  }
  return {};
}

std::string PoseCountProblem(const GameModel& model, const std::string& baseName) {
  const std::size_t bones = model.skeleton.bones.size();
  for (std::size_t f = 0; f < model.animation.frames.size(); ++f) {
    if (model.animation.frames[f].poses.size() != bones) {
      return baseName + ".mda: frame " + std::to_string(f) + " holds " +
             std::to_string(model.animation.frames[f].poses.size()) + " poses for " + std::to_string(bones) +
             " bones";
    }
  }
  return {};
}

bool AllFinite(const float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

std::string NonFiniteJointNumber(const GltfJoint& joint) {
  if (!AllFinite(joint.inverseBind, 16)) return "the inverse bind matrix of bone " + joint.name;
  for (std::size_t k = 0; k < joint.keys.size(); ++k) {
    if (!AllFinite(joint.keys[k].rotation, 4) || !AllFinite(joint.keys[k].translation, 3)) {
      return "the pose of bone " + joint.name + " in frame " + std::to_string(k);
    }
  }
  return {};
}

std::string NonFiniteVertexNumber(const GltfPrimitive& primitive) {
  for (std::size_t v = 0; v < primitive.vertices.size(); ++v) {
    const GltfVertex& vertex = primitive.vertices[v];
    const float numbers[] = {vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x,
                             vertex.normal.y,   vertex.normal.z,   vertex.uv[0],      vertex.uv[1]};
    bool finite = AllFinite(numbers, sizeof numbers / sizeof numbers[0]);
    for (const GltfInfluence& influence : vertex.influences) finite = finite && std::isfinite(influence.weight);
    if (!finite) return "vertex " + std::to_string(v) + " of surface " + std::to_string(primitive.surfaceId);
  }
  return {};
}

}  // namespace

std::string FindNonFiniteGltfNumber(const GltfSkinnedScene& scene) {
  for (const GltfJoint& joint : scene.joints) {
    const std::string found = NonFiniteJointNumber(joint);
    if (!found.empty()) return found;
  }
  for (const GltfPrimitive& primitive : scene.primitives) {
    const std::string found = NonFiniteVertexNumber(primitive);
    if (!found.empty()) return found;
  }
  return {};
}

std::string FindGltfExportProblem(const GameModel& model, const std::string& baseName, std::size_t bindFrame) {
  const std::size_t frames = model.animation.frames.size();
  if (frames == 0) return baseName + ".mda: has no frames, and the rest pose and the animation need one";
  if (bindFrame >= frames) {
    return baseName + ".mda: has no frame " + std::to_string(bindFrame) + " to take the rest pose from (frames 0 to " +
           std::to_string(frames - 1) + ")";
  }
  if (model.skeleton.bones.size() > kMaxBones - 1) {
    return baseName + ".mds: has " + std::to_string(model.skeleton.bones.size()) + " bones, more than the " +
           std::to_string(kMaxBones - 1) + " a .glb's joint numbers can hold";
  }
  std::string problem = PoseCountProblem(model, baseName);
  if (problem.empty()) problem = NegativeWeightProblem(model.mesh, baseName);
  return problem;
}

GltfSkinnedScene BuildGltfSkinnedScene(const GameModel& model, const std::string& name, std::size_t bindFrame,
                                       float framesPerSecond) {
  GltfSkinnedScene scene;
  scene.name = name;
  scene.frameCount = model.animation.frames.size();
  scene.framesPerSecond = framesPerSecond;
  scene.joints = BuildBoneJoints(model.skeleton, model.animation, bindFrame);

  const std::vector<ModelPose> bindPoses = ComposeModelPoses(model.skeleton, model.animation.frames[bindFrame]);
  const uint16_t weightless = static_cast<uint16_t>(scene.joints.size());
  bool weightlessUsed = false;
  for (const MeshSurface& surface : model.mesh.surfaces) {
    if (!HasGltfPrimitive(surface)) continue;
    GltfPrimitive primitive;
    primitive.surfaceId = surface.id;
    primitive.vertices.reserve(surface.vertices.size());
    for (const MeshVertex& vertex : surface.vertices) {
      primitive.vertices.push_back(BuildGltfVertex(vertex, bindPoses, weightless));
      for (const GltfInfluence& influence : primitive.vertices.back().influences) {
        weightlessUsed = weightlessUsed || influence.joint == weightless;
      }
    }
    primitive.indices.reserve(surface.triangles.size() * 3);
    for (const MeshTriangle& triangle : surface.triangles) {
      for (int32_t corner : triangle.corners) primitive.indices.push_back(static_cast<uint32_t>(corner));
    }
    scene.primitives.push_back(std::move(primitive));
  }
  if (weightlessUsed) {
    scene.weightlessJoint = weightless;
    scene.joints.push_back(WeightlessJoint());
  }
  SetInverseBindMatrices(scene.joints);
  return scene;
}

}  // namespace inspect
