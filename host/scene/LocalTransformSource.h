// Where a node's local transform at a time comes from when keyed matrices are not enough:
// an importer supplies one that evaluates its own animation data.
#pragma once

#include "Geometry.h"
#include "HostTime.h"

class LocalTransformSource {
 public:
  virtual ~LocalTransformSource() = default;
  // The node's transform relative to its parent at t.
  virtual Matrix3 LocalAt(TimeValue t) const = 0;
};
