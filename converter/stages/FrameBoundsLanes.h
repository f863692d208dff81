// What the frame-bounds paths have in common once their lanes are done.
#pragma once

#include "core/Converter.h"

// Widens bounds by the low and high corner that each of `width` lanes kept; `lanes` holds six
// rows of `width` floats: low x, y, z, then high x, y, z. Each lane's extremes are values of the
// set (or the starting +0) and the box works per component, so this gives the box of the whole
// set.
inline void WidenByLaneExtremes(FrameBounds& bounds, const float* lanes, int width) {
  const float* lowX = lanes;
  const float* lowY = lowX + width;
  const float* lowZ = lowY + width;
  const float* highX = lowZ + width;
  const float* highY = highX + width;
  const float* highZ = highY + width;
  for (int lane = 0; lane < width; ++lane) {
    BoundsAddPoint(bounds, Vec3{lowX[lane], lowY[lane], lowZ[lane]});
    BoundsAddPoint(bounds, Vec3{highX[lane], highY[lane], highZ[lane]});
  }
}
