// How the host's time maps onto the chosen animation clip. Host time 0 shows the bind
// layout; the clip's first key plays at frame 1 and its last frame at the range's end.
#pragma once

#include <string>

#include <assimp/anim.h>
#include <assimp/scene.h>

#include "HostTime.h"

// The host frame rate when the file's clock is not a frame rate (tick-based clocks).
constexpr int kDefaultFrameRate = 30;
// Ticks per second when the file says 0 (unknown): 25, as assimp's own viewer assumes.
constexpr double kAssumedTicksPerSecond = 25.0;

struct ClipClock {
  double ticksPerSecond = kAssumedTicksPerSecond;
  bool ticksPerSecondAssumed = false;
  int frameRate = kDefaultFrameRate;
  bool frameRateFromKeys = false;  // the file gives no rate; the keys' own grid gave this one
  // The file gives no rate and the clip is paced so that an export sampling at its frame rate
  // takes key k at sample k: a clip whose rate came from its keys, or whose keys stand on every
  // frame of the default rate.
  bool pacedOnKeys = false;
  double firstTick = 0.0;  // the clip tick shown at frame 1
  int lastFrame = 0;       // the clip's last frame, counted from its first key
  double seconds = 0.0;    // from the first key to the clip's end
  // Clip time per host time: 1, but for a clip whose rate came from its keys (see MakeClipClock).
  double pace = 1.0;

  int TicksPerFrame() const { return kTicksPerSecond / frameRate; }
  // Times before frame 1 show the bind layout.
  bool ShowsBindLayout(TimeValue t) const { return t < TicksPerFrame(); }
  double ClipTickAt(TimeValue t) const;
  // Frame 1 to the last frame plus 1, in host ticks.
  TimeInterval AnimationRange() const;
};

// Whether the file's clock says nothing of frames. glTF and Collada keep key times in seconds
// and have no frame rate at all; assimp reports them on a millisecond clock of its own, which
// looks like any other tick clock. The format assimp read the file as tells them apart whatever
// the file is called. Every other format keeps its clock's meaning as before.
bool FileGivesNoFrameRate(const aiScene& scene);

// The clock of an animation; none (nullptr) gives a still scene of one frame. When the file
// gives no frame rate (fileGivesNoRate) and the keys do not all lie on the default rate's
// frames, the clip takes the smallest rate the host keeps whose frames every key lies on, and
// is paced so that an export sampling at that rate takes its keys one for one; so is a clip
// with a key on every frame of the default rate. Answers false with a reason when the clip is
// too long for the host's time.
bool MakeClipClock(const aiAnimation* animation, bool fileGivesNoRate, ClipClock* clock,
                   std::string* error);

// The file's ticks per second as a host frame rate, when it is one: a whole number of frames
// per second from 10 to 120 that divides the host's 4800 ticks per second, or within a
// relative 1e-4 of one. 0 when it is not.
int HostFrameRateOf(double ticksPerSecond);
