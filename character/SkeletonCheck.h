// Whether each clip's export has the skeleton of the mesh's: a game poses the mesh with a clip's
// records bone by bone, so a clip of another skeleton would move the wrong bones.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

// The bone lines of an export (`Bone NUMBER PARENT NAME` after its first NumBones, up to
// NumVerts), blanks evened out; none when the text holds no bone list that could be read.
std::optional<std::vector<std::string>> SkeletonLinesIn(std::istream& skl);
std::optional<std::vector<std::string>> ReadSkeletonLines(const std::string& sklPath);

// "" when clip's bones are mesh's, else how they differ, for a message about the clip.
std::string SkeletonDifference(const std::vector<std::string>& mesh,
                               const std::vector<std::string>& clip);
