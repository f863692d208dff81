#include "ReadSceneFile.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>

#include <new>

const aiScene* ReadSceneFile(Assimp::Importer* importer, const std::string& path, std::string* reason) {
  // FBX pivots combined into one transform per node rather than a chain of helper nodes.
  importer->SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  // Collada nodes by the names the file gives them ("tag_weapon"), not by their ids
  // ("Armature_tag_weapon"), as every other format's nodes are named.
  importer->SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
  // Only triangles: the host's meshes are triangle meshes. Nothing else is changed, so what
  // is read is the file's own data (vertices are welded by the import itself).
  const aiScene* scene = importer->ReadFile(path, aiProcess_Triangulate);
  if (scene == nullptr) {
    const char* message = importer->GetErrorString();
    *reason = message && *message ? message : "assimp gave no reason";
    // assimp catches every exception of a reader and keeps its text as the reason; memory
    // running out is no fault of the file, so it goes on as what it was.
    if (reason->find(std::bad_alloc().what()) != std::string::npos) {
      throw std::bad_alloc();
    }
  }
  return scene;
}
