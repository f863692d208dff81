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

}  // namespace inspect
