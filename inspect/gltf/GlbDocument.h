// A GltfSkinnedScene as a glTF 2.0 document and as the bytes of a .glb, written by tinygltf.
//
// Nodes: the joints first (node j is joint j, so node b is bone b of the .mds), the top ones in
// the scene itself (they carry the change of axes in their own poses), then the node of the
// skinned mesh, which glTF wants at the scene's top.
#pragma once

#include <ostream>
#include <string>

#include <tiny_gltf.h>

#include "GltfSkinnedScene.h"

namespace inspect {

tinygltf::Model GltfDocumentFromScene(const GltfSkinnedScene& scene);

// The .glb file's bytes written to out; false with a reason when tinygltf cannot write them.
bool WriteGlb(const tinygltf::Model& document, std::ostream& out, std::string& reason);

}  // namespace inspect
