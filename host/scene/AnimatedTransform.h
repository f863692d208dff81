// A local transform given at key times, interpolated element by element between keys and
// held before the first and after the last key.
#pragma once

#include <map>

#include "Geometry.h"
#include "HostTime.h"

class AnimatedTransform {
 public:
  void SetKey(TimeValue t, const Matrix3& m) { keys_[t] = m; }
  void SetConstant(const Matrix3& m) {
    keys_.clear();
    keys_[0] = m;
  }
  Matrix3 At(TimeValue t) const;

 private:
  std::map<TimeValue, Matrix3> keys_;
};
