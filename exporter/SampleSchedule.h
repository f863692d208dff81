// How many samples an export takes over its frame range and how far apart they are.
#pragma once

struct SampleSchedule {
  int sampleCount = 1;
  long long stepTicks = 0;
};

// sampleCount: sampleRate / frameRate times the frames in the range, in double and
// truncated, or 1 when that is not a positive number within the int range. stepTicks: the
// range plus one frame, less one tick, over sampleCount, in integers truncated toward zero.
// The integer parts are worked in 64 bits, so typed extremes cannot overflow them.
SampleSchedule ComputeSampleSchedule(int startFrame, int endFrame, float frameRate,
                                     float sampleRate, int ticksPerFrame);
