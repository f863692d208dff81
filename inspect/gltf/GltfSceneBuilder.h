// From the three game files of one base name to the records of one .glb: the skin's joints,
// one primitive per surface that has triangles, one animation.
#pragma once

#include <cstddef>
#include <string>

#include "GameFiles.h"
#include "GltfSkinnedScene.h"

namespace inspect {

// What keeps a model the reader found sound from becoming a .glb, naming the file it is in;
// empty when nothing does. baseName is the path the three files share.
std::string FindGltfExportProblem(const GameModel& model, const std::string& baseName, std::size_t bindFrame);

// A surface without triangles draws nothing, and glTF has no empty primitive: it is left out.
inline bool HasGltfPrimitive(const MeshSurface& surface) { return !surface.triangles.empty(); }

// Only for a model FindGltfExportProblem passed. name becomes the mesh's and the axis root's name.
GltfSkinnedScene BuildGltfSkinnedScene(const GameModel& model, const std::string& name, std::size_t bindFrame,
                                       float framesPerSecond);

// Sound files can still hold numbers whose products overflow a float (a vertex placed past
// 3.4e38, a pose whose inverse does not fit): a .glb holding one would look valid and draw
// nothing. Names the first such number, or empty when every number is finite.
std::string FindNonFiniteGltfNumber(const GltfSkinnedScene& scene);

}  // namespace inspect
