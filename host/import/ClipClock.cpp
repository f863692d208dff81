#include "ClipClock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "SourceFormat.h"

namespace {

constexpr int kSlowestFrameRate = 10;
constexpr int kFastestFrameRate = 120;

// How far a key may miss a frame and still be taken as lying on it: far above the rounding of
// key times stored as float seconds and turned into milliseconds, far below the gap between
// the frames of two rates the host keeps.
constexpr double kKeyOnFrame = 1e-4;

}  // namespace

int HostFrameRateOf(double ticksPerSecond) {
  double whole = std::round(ticksPerSecond);
  if (!(whole >= kSlowestFrameRate && whole <= kFastestFrameRate)) return 0;
  // Files that store their rate as a float, or compute it, miss the whole number by a hair
  // (BVH clips come as 120.0004765 and 100.0000022): a relative 1e-4 is far below any gap
  // between two rates the host keeps and far above such noise.
  if (std::fabs(ticksPerSecond - whole) > 1e-4 * whole) return 0;
  return kTicksPerSecond % static_cast<int>(whole) == 0 ? static_cast<int>(whole) : 0;
}

bool FileGivesNoFrameRate(const aiScene& scene) {
  return IsGltfScene(scene) || IsColladaScene(scene);
}

double ClipClock::ClipTickAt(TimeValue t) const {
  double seconds = static_cast<double>(t - TicksPerFrame()) / kTicksPerSecond;
  return firstTick + seconds * pace * ticksPerSecond;
}

TimeInterval ClipClock::AnimationRange() const {
  return {TicksPerFrame(), TicksPerFrame() * (1 + lastFrame)};
}

namespace {

template <typename Key>
void AddKeyTicks(const Key* keys, unsigned count, std::vector<double>* ticks) {
  for (unsigned i = 0; i < count; ++i) ticks->push_back(keys[i].mTime);
}

std::vector<double> KeyTicks(const aiAnimation& animation) {
  std::vector<double> ticks;
  for (unsigned c = 0; c < animation.mNumChannels; ++c) {
    const aiNodeAnim* channel = animation.mChannels[c];
    AddKeyTicks(channel->mPositionKeys, channel->mNumPositionKeys, &ticks);
    AddKeyTicks(channel->mRotationKeys, channel->mNumRotationKeys, &ticks);
    AddKeyTicks(channel->mScalingKeys, channel->mNumScalingKeys, &ticks);
  }
  return ticks;
}

// Frames count from the first key, which plays at frame 1.
bool KeysLieOnFrames(const std::vector<double>& ticks, double firstTick, double ticksPerSecond,
                     int frameRate) {
  for (double tick : ticks) {
    double frame = (tick - firstTick) / ticksPerSecond * frameRate;
    if (!(std::fabs(frame - std::round(frame)) <= kKeyOnFrame)) return false;
  }
  return true;
}

// Whether the keys, which lie on the rate's frames, stand on every frame from the first key to
// the last: a clip written one key a frame (as from game files), whatever its rate.
bool KeysFillEveryFrame(const std::vector<double>& ticks, double firstTick, double ticksPerSecond,
                        int frameRate) {
  std::vector<long long> frames;
  for (double tick : ticks)
    frames.push_back(std::llround((tick - firstTick) / ticksPerSecond * frameRate));
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  // Sorted and distinct, they fill 0 to the last exactly when the last is one less than their
  // count.
  return frames.size() > 1 && frames.front() == 0 &&
         frames.back() == static_cast<long long>(frames.size()) - 1;
}

// The smallest rate the host keeps whose frames every key lies on, or 0 when the default
// rate fits them already or no kept rate does.
int FrameRateOfKeys(const std::vector<double>& ticks, double firstTick, double ticksPerSecond) {
  if (KeysLieOnFrames(ticks, firstTick, ticksPerSecond, kDefaultFrameRate)) return 0;
  for (int rate = kSlowestFrameRate; rate <= kFastestFrameRate; ++rate) {
    if (HostFrameRateOf(rate) == rate && KeysLieOnFrames(ticks, firstTick, ticksPerSecond, rate))
      return rate;
  }
  return 0;
}

// The plug-in spreads its samples over the range plus one frame less a tick, in whole ticks: at
// a sample rate equal to the frame rate, the N frames of the range give N samples
// (N + 1 frames - 1 tick) / N apart, a little more than a frame. Keys that stand there are
// sampled one for one, as a clip written from game files (one key a frame) must be to come back
// as the same frames; so such a clip plays that much slower than its file says.
double PaceForSamplesOnKeys(const ClipClock& clock) {
  const long long frames = clock.lastFrame + 1;  // the range: frame 1 to lastFrame + 1
  const long long ticksPerFrame = clock.TicksPerFrame();
  const long long sampleStep = (ticksPerFrame * (frames + 1) - 1) / frames;
  return static_cast<double>(ticksPerFrame) / static_cast<double>(sampleStep);
}

}  // namespace

bool MakeClipClock(const aiAnimation* animation, bool fileGivesNoRate, ClipClock* clock,
                   std::string* error) {
  *clock = ClipClock();
  if (animation == nullptr) return true;
  clock->ticksPerSecondAssumed = animation->mTicksPerSecond == 0.0;
  clock->ticksPerSecond =
      clock->ticksPerSecondAssumed ? kAssumedTicksPerSecond : animation->mTicksPerSecond;
  const int hostRate = HostFrameRateOf(clock->ticksPerSecond);
  clock->frameRate = hostRate != 0 ? hostRate : kDefaultFrameRate;
  const std::vector<double> ticks = KeyTicks(*animation);
  double first = INFINITY;
  double last = -INFINITY;
  for (double tick : ticks) {
    first = std::min(first, tick);
    last = std::max(last, tick);
  }
  if (first > last) first = last = 0.0;
  if (fileGivesNoRate && hostRate == 0) {
    const int keysRate = FrameRateOfKeys(ticks, first, clock->ticksPerSecond);
    clock->frameRateFromKeys = keysRate != 0;
    if (keysRate != 0) clock->frameRate = keysRate;
    // A clip on a rate of its own is paced however sparse its keys; one on the default rate's
    // frames only when it has a key on every frame (sparser keys are sampled where they fall).
    clock->pacedOnKeys =
        clock->frameRateFromKeys ||
        (KeysLieOnFrames(ticks, first, clock->ticksPerSecond, kDefaultFrameRate) &&
         KeysFillEveryFrame(ticks, first, clock->ticksPerSecond, kDefaultFrameRate));
  }
  clock->firstTick = first;
  double end = std::max(last, animation->mDuration);
  clock->seconds = (end - first) / clock->ticksPerSecond;
  // Frames are counted up to the one that holds the clip's end; the rounding of a stored key
  // time past a whole frame (a 2-second glTF clip at 24 measures 48.0000020 frames) does not
  // add one, as it does not move a key off its frame.
  double frames = std::ceil((end - first) / clock->ticksPerSecond * clock->frameRate - kKeyOnFrame);
  double limit = static_cast<double>(INT_MAX / clock->TicksPerFrame() - 1);
  if (!(frames <= limit)) {
    *error = "animation \"" + std::string(animation->mName.C_Str()) +
             "\" is too long for the host's time";
    return false;
  }
  clock->lastFrame = frames > 0.0 ? static_cast<int>(frames) : 0;
  if (clock->pacedOnKeys) clock->pace = PaceForSamplesOnKeys(*clock);
  return true;
}
