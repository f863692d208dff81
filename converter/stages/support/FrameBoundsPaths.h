// The ways of placing a frame's used vertices and widening its box: a plain one that runs
// anywhere, the SSE2 one every x86-64 processor has, and wider ones chosen when the processor
// has them. Each lane performs the float32 operations of SkinSourceVertex in its order, and no
// path fuses a multiply with an add, so every path gives the same bits.
#pragma once

#include <vector>

#include "core/Converter.h"
#include "stages/support/FrameBoundsInputs.h"

struct FrameBoundsPath {
  const char* name;
  int width;  // frames placed at once, one per lane
  bool (*runsHere)();
  void (*boundsOfFrames)(const PlacingWeights& weights, const float* poseLanes, int frameCount,
                         FrameBounds* bounds);
};

// Every path this build holds, narrowest first, whether or not this processor runs it.
const std::vector<FrameBoundsPath>& FrameBoundsPaths();

// The widest path this processor runs: the one ComputeFrameBounds takes.
const FrameBoundsPath& WidestFrameBoundsPath();

// ComputeFrameBounds through the given path, which must run here.
void ComputeFrameBoundsWith(Converter& converter, const FrameBoundsPath& path);
