// An order of the bones in which every bone comes after its parent, whatever order the file
// keeps them in, for the placement (which needs a parent's pose first) and the cycle check.
#pragma once

#include <cstddef>
#include <vector>

#include "read/GameRecords.h"

namespace inspect {

struct ParentWalk {
  // Every bone once; a bone's parent, when it is a bone, stands before it unless the two are in
  // a cycle, where the bone closing the cycle comes first.
  std::vector<std::size_t> order;
  // For each cycle, its lowest-numbered bone.
  std::vector<std::size_t> cycles;
};

// Walks up from each bone in a loop, not by recursion, so a long chain cannot exhaust the stack.
ParentWalk WalkParentsFirst(const Skeleton& skeleton);

bool IsBoneOf(const Skeleton& skeleton, int32_t index);

}  // namespace inspect
