// The reader assimp read a file with, as the scene's metadata names it ("glTF2 Importer",
// "Collada Importer"): it tells formats apart whatever the file is called.
#pragma once

#include <string>

#include <assimp/scene.h>

// Empty when the scene does not say.
std::string SourceFormatOf(const aiScene& scene);

bool IsGltfScene(const aiScene& scene);  // glTF 1 or 2
bool IsColladaScene(const aiScene& scene);
