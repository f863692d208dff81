// Skin joints that are no bones. A joint whose node is scaled to zero at rest and in every key
// of the clip (or, written back by an editor that keeps no scale in a bone's rest, in every key
// of a clip that keys its scale) places every point it weighs at one spot: such a joint carries
// the share of a vertex's weight that the skin's own bones leave out (a tool that writes weights
// summing to 1, as glTF asks, adds one for what a game's weights lack). The host shows no node
// for it and keeps the other weights of its vertices as they stand, so they sum below 1 again.
#pragma once

#include <set>

#include <assimp/scene.h>

// The nodes of such joints: named by a mesh's bone, below the root, with no child and no mesh
// of their own (dropping one must take nothing else with it). Their offset matrices say
// nothing (the identity does for a joint that places nothing), so the node's transform and the
// clip's scale keys decide. animation may be nullptr.
std::set<const aiNode*> FindZeroScaleJoints(const aiScene& scene, const aiAnimation* animation);
