// How much of a character's clips the placement check covers. Placing every vertex in every
// frame costs frames times the mesh, which files of a few megabytes can make minutes; past a
// budget the check takes an even sample of the frames and says so. Only this warning check is
// sampled: every check of the files' structure runs in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "read/GameRecords.h"

namespace inspect {

// About a second of placing on an ordinary machine: the steps below, summed over the frames
// checked of all the clips.
constexpr uint64_t kPlacementBudget = 50000000;

// The steps of placing one frame: one per bone pose composed, one per weight placed (at least
// one per vertex) and one per triangle corner tested against the box.
uint64_t PlacementStepsPerFrame(const Skeleton& skeleton, const Mesh& mesh);

// For each animation, the frames to check, in order. Every frame of every animation while they
// fit within budget; else as many as fit (at least one), spread evenly over the frames of all
// the animations taken one after another, from the first frame of the first.
std::vector<std::vector<std::size_t>> FramesWithinBudget(
    const Skeleton& skeleton, const Mesh& mesh, const std::vector<const Animation*>& animations,
    uint64_t budget);

struct PlacementCoverage {
  uint64_t frames = 0;         // frames of the clip
  uint64_t framesChecked = 0;  // those the check placed; none when it did not run
  bool checked = false;        // whether the check ran on the clip
  uint64_t budget = 0;
};

// For a person when the check covered a sample of the clip's frames, e.g. "out/hero_run.mda:
// placement checked in 625 of 100000 frames (an even sample: checking every frame of the clips
// would take more than 50000000 steps)"; "" when it covered every frame or did not run.
std::string DescribePlacementSample(const std::string& file, const PlacementCoverage& coverage);

}  // namespace inspect
