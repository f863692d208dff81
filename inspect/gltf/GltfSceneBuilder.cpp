#include "GltfSceneBuilder.h"

#include <cmath>
#include <limits>

#include "BindPoseRecovery.h"
#include "GltfFidelity.h"
#include "GltfJoints.h"
#include "GltfSkinning.h"
#include "GltfVertices.h"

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

std::string InfluenceCountProblem(const Mesh& mesh, const std::string& baseName) {
  for (std::size_t s = 0; s < mesh.surfaces.size(); ++s) {
    const MeshSurface& surface = mesh.surfaces[s];
    for (std::size_t v = 0; v < surface.vertices.size(); ++v) {
      const std::size_t weights = surface.vertices[v].weights.size();
      if (weights > kMostInfluences) {
        return baseName + ".mdm: vertex " + std::to_string(v) + " of surface " + std::to_string(s) + " has " +
               std::to_string(weights) + " weights, more than the " + std::to_string(kMostInfluences) +
               " a .glb carries (--max-weights keeps the heaviest)";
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

std::string FindGltfExportProblem(const GameModel& model, const std::string& baseName, std::size_t bindFrame,
                                  std::size_t maxInfluences) {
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
  if (problem.empty() && (maxInfluences == 0 || maxInfluences > kMostInfluences)) {
    problem = InfluenceCountProblem(model.mesh, baseName);
  }
  return problem;
}

namespace {

// Weights that agree within this share of the model's size make a frame a bind pose: offsets
// are floats, good to about 1e-7 of their size.
constexpr double kBindPoseShare = 1e-6;

// Sets every bone joint's rest pose (in the game's axes) and says where it came from.
void SetRestPoses(const GameModel& model, const JointTree& tree, const GltfExportOptions& options,
                  std::vector<GltfJoint>& joints, GltfSkinnedScene& scene) {
  const std::size_t frame = options.bindFrame.value_or(0);
  const std::vector<GltfAffine> frameWorld = JointWorldTransforms(joints, JointPosesAt(joints, frame));
  const bool frameIsBindPose =
      options.bindFrame.has_value() ||
      LargestWeightDisagreement(model.mesh, frameWorld) <= kBindPoseShare * BoundsDiagonal(model.animation);
  if (frameIsBindPose) {
    for (GltfJoint& joint : joints) joint.rest = joint.keys[frame];
    scene.restFrame = frame;
    return;
  }
  const RecoveredBindPose bind = RecoverBindPose(model.mesh, tree.parents, tree.parentsFirst, frameWorld);
  SetRestPosesFromBind(joints, bind.boneWorld);
  scene.restRecovered = true;
  scene.tiedBones = bind.tiedBones;
}

}  // namespace

GltfSkinnedScene BuildGltfSkinnedScene(const GameModel& model, const std::string& name, const GltfExportOptions& options) {
  GltfSkinnedScene scene;
  scene.name = name;
  scene.frameCount = model.animation.frames.size();
  scene.framesPerSecond = options.framesPerSecond;
  scene.axes = options.axes;
  const JointTree tree = JointTreeOf(model.skeleton);
  scene.joints = BuildBoneJoints(model.skeleton, tree, model.animation);
  SetRestPoses(model, tree, options, scene.joints, scene);
  TurnTopJointsInto(options.axes, scene.joints);

  const std::vector<GltfAffine> restWorld = JointWorldTransforms(scene.joints, JointRestPoses(scene.joints));
  const uint16_t weightless = static_cast<uint16_t>(scene.joints.size());
  bool weightlessUsed = false;
  for (const MeshSurface& surface : model.mesh.surfaces) {
    if (!HasGltfPrimitive(surface)) continue;
    GltfPrimitive primitive;
    primitive.surfaceId = surface.id;
    primitive.vertices.reserve(surface.vertices.size());
    for (const MeshVertex& vertex : surface.vertices) {
      primitive.vertices.push_back(BuildGltfVertex(vertex, restWorld, options.axes, weightless));
      std::vector<GltfInfluence>& influences = primitive.vertices.back().influences;
      if (influences.size() > 4) ++scene.verticesOverFourInfluences;
      KeepHeaviestInfluences(influences, options.maxInfluences);
      for (const GltfInfluence& influence : influences) {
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
    scene.joints.push_back(WeightlessJoint(scene.joints));
  }
  SetInverseBindMatrices(scene.joints);
  return scene;
}

}  // namespace inspect
