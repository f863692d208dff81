#include "ClipClock.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool IsHostFrameRate(double ticksPerSecond) {
  if (!(ticksPerSecond >= 10.0 && ticksPerSecond <= 120.0)) return false;
  double whole = std::round(ticksPerSecond);
  return whole == ticksPerSecond && kTicksPerSecond % static_cast<int>(whole) == 0;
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
  clock->frameRate = IsHostFrameRate(clock->ticksPerSecond) ? static_cast<int>(clock->ticksPerSecond)
                                                             : kDefaultFrameRate;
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
