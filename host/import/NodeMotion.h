// A node's local transform at any host time: the bind layout before frame 1, then the
// chosen clip's keys (or the rest transform where the clip has none). A top-level node also
// carries what lies above it in the file (a root left out) and the turn to Z-up.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Affine.h"
#include "ClipClock.h"
#include "LocalTransformSource.h"
#include "NodeChannel.h"

struct MotionPart {
  Affine rest;                         // the file node's own transform
  std::optional<NodeChannel> channel;  // its keys in the chosen clip
};

class NodeMotion : public LocalTransformSource {
 public:
  // parts: the node's own part first, then any folded helper above it; above: applied after
  // them (identity below the top level).
  NodeMotion(std::shared_ptr<const ClipClock> clock, const Matrix3& bindLocal,
             std::vector<MotionPart> parts, const Affine& above);

  Matrix3 LocalAt(TimeValue t) const override;
  // The local transform at a clip tick, before rounding to the host's floats.
  Affine ClipLocal(double tick) const;

 private:
  std::shared_ptr<const ClipClock> clock_;
  Matrix3 bindLocal_;
  std::vector<MotionPart> parts_;
  Affine above_;
  bool animated_ = false;
  Matrix3 stillLocal_;  // the clip's transform when no part is keyed
};
