// Skin bones that name no node of the file. X files often list skin bones that their frame
// tree lacks, yet every viewer shows such a file: the points those bones weigh simply stay
// where the skin binds them. The host shows each such bone as a node of its own, named as the
// bone, standing where the skin binds it and never animated.
#pragma once

#include <string>
#include <vector>

#include <assimp/scene.h>

#include "NodePlan.h"
#include "SkinBind.h"

// Adds a planned node, with its rest transforms, for every bone name that no node has; the
// first mesh that lists the bone places it. The node stands at the scene's top: below the
// mesh's node it would follow that node's animation, which a skin does not (a skinned point
// goes with its bones alone). Answers the names added, in the order met.
std::vector<std::string> AddBonesWithoutNodes(const aiScene& scene, NodePlan* plan, RestPose* rest);
