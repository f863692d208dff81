// assimp's reading of a file, with the settings the import relies on.
#pragma once

#include <string>

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

// The scene, or none with assimp's reason (cut to a few hundred characters). The importer owns
// the scene. Memory running out
// inside assimp, which assimp catches, is thrown again as std::bad_alloc.
const aiScene* ReadSceneFile(Assimp::Importer* importer, const std::string& path,
                             std::string* reason);
