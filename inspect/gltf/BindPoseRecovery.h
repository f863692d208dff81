// The bind pose of a skin, recovered from the weights' offsets when no frame of the clip shows
// it. Each weight stores its vertex in its bone's axes, so the bones that share vertices fix
// one another's bind transforms (SharedVertexFits.h):
//
//  1. each pair of bones that share vertices that do not lie on one line gives the relative
//     transform that best maps one's offsets onto the other's;
//  2. those fits are joined over a spanning tree of the bones, heaviest pairs first, from each
//     part's first bone (parents first), which keeps its pose of the given frame;
//  3. a least-squares refinement then makes every vertex's weights agree (BindPoseRefinement.h).
//
// Bones that share no vertex with another are free: any bind transform is exact for them.
// They keep the given frame's pose relative to their parent's bind transform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "GltfAffine.h"
#include "read/GameRecords.h"

namespace inspect {

struct RecoveredBindPose {
  std::vector<GltfAffine> boneWorld;  // per bone: its bind transform into the game's model space
  std::size_t tiedBones = 0;          // bones that share a weighted vertex with another
};

// parents: per bone, its parent or -1, every parent before its children in parentsFirst.
// frameWorld: the bones' rigid world transforms in the frame whose pose the free parts keep.
RecoveredBindPose RecoverBindPose(const Mesh& mesh, const std::vector<int32_t>& parents,
                                  const std::vector<std::size_t>& parentsFirst,
                                  const std::vector<GltfAffine>& frameWorld);

}  // namespace inspect
