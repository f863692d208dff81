// The frame-bounds kernels, one per instruction set; FrameBoundsPaths lists them. Each places
// every vertex of weights in up to its width of frames at once, one frame per SIMD lane, from
// pose lanes laid out by FillPoseLanes for its width, and sets bounds[f] for the first
// frameCount of them.
#pragma once

#include "core/Converter.h"
#include "stages/support/FrameBoundsInputs.h"

void BoundsOfFramesPlain(const PlacingWeights& weights, const float* poseLanes, int frameCount,
                         FrameBounds* bounds);

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define QUARNEL_X86_FRAME_BOUNDS 1
void BoundsOfFramesSse2(const PlacingWeights& weights, const float* poseLanes, int frameCount,
                        FrameBounds* bounds);
void BoundsOfFramesAvx2(const PlacingWeights& weights, const float* poseLanes, int frameCount,
                        FrameBounds* bounds);
void BoundsOfFramesAvx512(const PlacingWeights& weights, const float* poseLanes, int frameCount,
                          FrameBounds* bounds);
#endif
