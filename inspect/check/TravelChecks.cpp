#include "check/TravelChecks.h"

#include <cmath>
#include <cstddef>

#include "RootTravelThreshold.h"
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

// From the bone's position in the first frame to its position in the last: the measure quarnel
// puts against its threshold (the sum of the root's steps), not the length of the path.
double NetTravel(const Animation& animation, std::size_t bone) {
  const Float3& first = animation.frames.front().poses[bone].position;
  const Float3& last = animation.frames.back().poses[bone].position;
  const double dx = double(last.x) - first.x;
  const double dy = double(last.y) - first.y;
  const double dz = double(last.z) - first.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void CheckTravelInPoses(const Skeleton& skeleton, const Animation& animation, FileFindings& findings) {
  if (static_cast<std::size_t>(animation.numBones) != skeleton.bones.size() || animation.frames.size() < 2 ||
      !StoresNoRootMovement(animation)) {
    return;
  }
  std::size_t farthest = 0;
  double travel = -1.0;
  for (std::size_t bone = 0; bone < skeleton.bones.size(); ++bone) {
    if (skeleton.bones[bone].parent != -1) continue;
    const double boneTravel = NetTravel(animation, bone);
    if (boneTravel > travel) {
      farthest = bone;
      travel = boneTravel;
    }
  }
  // quarnel leaves in the poses a travel shorter than its threshold: storing none is right then.
  if (travel < kRootTravelThreshold) return;
  const uint64_t rootDeltas =
      mda::BlocksFor(animation.frames.size(), static_cast<uint64_t>(animation.numBones)).rootDeltas;
  const std::string name(skeleton.Name(farthest));
  findings.Warning(FindingKind::TravelInPoses, rootDeltas, "root movement", "0 0 0",
                   "in every frame, while bone " + IntText(static_cast<int64_t>(farthest)) + " \"" + name +
                       "\", which has no parent, travels " + FloatText(static_cast<float>(travel)) +
                       " from the first frame to the last in its own poses: the travel stayed in the poses, "
                       "where the game does not move the character with it (quarnel takes it out when given "
                       "root \"" + name + "\")");
}

}  // namespace inspect
