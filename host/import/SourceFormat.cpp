#include "SourceFormat.h"

#include <assimp/commonMetaData.h>

std::string SourceFormatOf(const aiScene& scene) {
  aiString format;
  if (scene.mMetaData == nullptr || !scene.mMetaData->Get(AI_METADATA_SOURCE_FORMAT, format))
    return "";
  return format.C_Str();
}

// assimp names its glTF 1 and glTF 2 readers "glTF Importer" and "glTF2 Importer".
bool IsGltfScene(const aiScene& scene) { return SourceFormatOf(scene).rfind("glTF", 0) == 0; }

bool IsColladaScene(const aiScene& scene) { return SourceFormatOf(scene) == "Collada Importer"; }
