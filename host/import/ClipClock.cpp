#include "ClipClock.h"

#include <algorithm>
#include <climits>
#include <cmath>

int HostFrameRateOf(double ticksPerSecond) {
  double whole = std::round(ticksPerSecond);
  if (!(whole >= 10.0 && whole <= 120.0)) return 0;
  // Files that store their rate as a float, or compute it, miss the whole number by a hair
  // (BVH clips come as 120.0004765 and 100.0000022): a relative 1e-4 is far below any gap
  // between two rates the host keeps and far above such noise.
  if (std::fabs(ticksPerSecond - whole) > 1e-4 * whole) return 0;
  return kTicksPerSecond % static_cast<int>(whole) == 0 ? static_cast<int>(whole) : 0;
}

double ClipClock::ClipTickAt(TimeValue t) const {
  double seconds = static_cast<double>(t - TicksPerFrame()) / kTicksPerSecond;
  return firstTick + seconds * ticksPerSecond;
}

TimeInterval ClipClock::AnimationRange() const {
  return {TicksPerFrame(), TicksPerFrame() * (1 + lastFrame)};
}

namespace {

template <typename Key>
void WidenByKeys(const Key* keys, unsigned count, double* first, double* last) {
  for (unsigned i = 0; i < count; ++i) {
    *first = std::min(*first, keys[i].mTime);
    *last = std::max(*last, keys[i].mTime);
  }
}

}  // namespace

bool MakeClipClock(const aiAnimation* animation, ClipClock* clock, std::string* error) {
  *clock = ClipClock();
  if (animation == nullptr) return true;
  clock->ticksPerSecondAssumed = animation->mTicksPerSecond == 0.0;
  clock->ticksPerSecond = clock->ticksPerSecondAssumed ? kAssumedTicksPerSecond : animation->mTicksPerSecond;
  const int hostRate = HostFrameRateOf(clock->ticksPerSecond);
  clock->frameRate = hostRate != 0 ? hostRate : kDefaultFrameRate;
  double first = INFINITY;
  double last = -INFINITY;
  for (unsigned c = 0; c < animation->mNumChannels; ++c) {
    const aiNodeAnim* channel = animation->mChannels[c];
    WidenByKeys(channel->mPositionKeys, channel->mNumPositionKeys, &first, &last);
    WidenByKeys(channel->mRotationKeys, channel->mNumRotationKeys, &first, &last);
    WidenByKeys(channel->mScalingKeys, channel->mNumScalingKeys, &first, &last);
  }
  if (first > last) first = last = 0.0;
  clock->firstTick = first;
  double end = std::max(last, animation->mDuration);
  clock->seconds = (end - first) / clock->ticksPerSecond;
  // Frames are counted up to the one that holds the clip's end; a sliver of rounding past a
  // whole frame does not add one.
  double frames = std::ceil((end - first) / clock->ticksPerSecond * clock->frameRate - 1e-6);
  double limit = static_cast<double>(INT_MAX / clock->TicksPerFrame() - 1);
  if (!(frames <= limit)) {
    *error = "animation \"" + std::string(animation->mName.C_Str()) + "\" is too long for the host's time";
    return false;
  }
  clock->lastFrame = frames > 0.0 ? static_cast<int>(frames) : 0;
  return true;
}
