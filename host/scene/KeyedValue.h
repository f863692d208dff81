// A value that changes at given times and holds between them: the value of the last change
// at or before a time, or the initial value before the first change.
#pragma once

#include <map>

#include "HostTime.h"

template <typename Value>
class SteppedValue {
 public:
  explicit SteppedValue(Value initial) : initial_(initial) {}

  void Set(Value value) {
    changes_.clear();
    initial_ = value;
  }
  void SetFrom(TimeValue t, Value value) { changes_[t] = value; }

  Value At(TimeValue t) const {
    if (changes_.empty()) return initial_;  // most values never change: no search
    auto next = changes_.upper_bound(t);
    if (next == changes_.begin()) return initial_;
    return std::prev(next)->second;
  }

 private:
  Value initial_;
  std::map<TimeValue, Value> changes_;
};
