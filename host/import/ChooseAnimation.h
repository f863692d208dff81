// Which of the file's animations plays from frame 1.
#pragma once

#include <string>

#include <assimp/scene.h>

// choice: a clip's exact name, else a whole-number index, else the action of the one clip whose
// name ends in "|" and the choice (FBX's "Armature|walk" for "walk"); empty picks the first clip.
// index becomes -1 when the file has no animation and none was asked for. Answers false with a
// reason when the choice matches no clip.
bool ChooseAnimation(const aiScene& scene, const std::string& choice, int* index,
                     std::string* error);
