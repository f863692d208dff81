// What the frame-bounds paths have in common once their lanes are done.
#pragma once

#include "core/Converter.h"

// Sets bounds[f], for each of frameCount frames, from the lowest and highest position lane f
// kept; `lanes` holds six rows of `width` floats: low x, y, z, then high x, y, z. A lane's
// extremes are positions of its frame (or the starting +0) and the box works per component, so
// widening an empty box by them gives the box of all the frame's positions.
inline void SetBoundsFromLanes(FrameBounds* bounds, int frameCount, const float* lanes, int width) {
  for (int f = 0; f < frameCount; ++f) {
    bounds[f] = FrameBounds{};
    BoundsAddPoint(bounds[f], Vec3{lanes[f], lanes[width + f], lanes[2 * width + f]});
    BoundsAddPoint(bounds[f],
                   Vec3{lanes[3 * width + f], lanes[4 * width + f], lanes[5 * width + f]});
  }
}
