#include "check/TravelChecks.h"

#include <cmath>
#include <cstddef>

#include "RootTravelThreshold.h"
#include "place/Placement.h"
#include "read/GameFileLayout.h"

namespace inspect {
namespace {

bool StoresNoRootMovement(const Animation& animation) {
  for (const AnimationFrame& frame : animation.frames) {
    const Float3& d = frame.rootDelta;
    if (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f) return false;
  }
  return true;
}

// From the bone's model-space position in the first frame to its position in the last: the
// measure quarnel puts against its threshold (the sum of the root's steps), not the length of the
// path. The root quarnel is told of may stand below bones that stay still (a scene's armature).
double NetTravel(const ModelPose& first, const ModelPose& last) {
  const double dx = double(last.position.x) - first.position.x;
  const double dy = double(last.position.y) - first.position.y;
  const double dz = double(last.position.z) - first.position.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Whether a bone above this one travels as far: then this one travels with it.
bool BelowATravellingBone(const Skeleton& skeleton, const std::vector<double>& travel,
                          std::size_t bone) {
  std::size_t steps = 0;  // a parent chain that loops ends after as many steps as bones
  for (int32_t parent = skeleton.bones[bone].parent;
       parent >= 0 && static_cast<std::size_t>(parent) < travel.size() && steps < travel.size();
       parent = skeleton.bones[static_cast<std::size_t>(parent)].parent, ++steps) {
    if (travel[static_cast<std::size_t>(parent)] >= kRootTravelThreshold) return true;
  }
  return false;
}

}  // namespace

void CheckTravelInPoses(const Skeleton& skeleton, const Animation& animation,
                        FileFindings& findings) {
  if (static_cast<std::size_t>(animation.numBones) != skeleton.bones.size() ||
      animation.frames.size() < 2 || !StoresNoRootMovement(animation)) {
    return;
  }
  const std::vector<ModelPose> first = ComposeModelPoses(skeleton, animation.frames.front());
  const std::vector<ModelPose> last = ComposeModelPoses(skeleton, animation.frames.back());
  std::vector<double> travel;
  for (std::size_t bone = 0; bone < skeleton.bones.size(); ++bone)
    travel.push_back(NetTravel(first[bone], last[bone]));
  std::size_t farthest = 0;
  double farthestTravel = -1.0;
  for (std::size_t bone = 0; bone < skeleton.bones.size(); ++bone) {
    if (BelowATravellingBone(skeleton, travel, bone)) continue;
    if (travel[bone] > farthestTravel) {
      farthest = bone;
      farthestTravel = travel[bone];
    }
  }
  // quarnel leaves in the poses a travel shorter than its threshold: storing none is right then.
  if (farthestTravel < kRootTravelThreshold) return;
  const uint64_t rootDeltas =
      mda::BlocksFor(animation.frames.size(), static_cast<uint64_t>(animation.numBones)).rootDeltas;
  const std::string name(skeleton.Name(farthest));
  findings.Warning(
      FindingKind::kTravelInPoses, rootDeltas, "root movement", "0 0 0",
      "in every frame, while bone " + IntText(static_cast<int64_t>(farthest)) + " \"" + name +
          "\", the topmost bone that travels, moves " +
          FloatText(static_cast<float>(farthestTravel)) +
          " from the first frame to the last in the poses: the travel stayed in the poses, "
          "where the game does not move the character with it (quarnel takes it out when given "
          "root \"" +
          name + "\")");
}

}  // namespace inspect
