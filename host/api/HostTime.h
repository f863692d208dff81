// Host time: integer ticks, 4800 per second. The frame rate is the host's setting.
#pragma once

using TimeValue = int;

constexpr int kTicksPerSecond = 4800;

struct TimeInterval {
  TimeValue start = 0;
  TimeValue end = 0;
};

int GetTicksPerFrame();
int GetFrameRate();

// Host side: changes the scene's frame rate (frames per second). Rates that do not divide
// 4800 into whole ticks, and rates of 0 or less, are refused and leave the rate as it was.
bool SetFrameRate(int framesPerSecond);
