#include "ReadSceneFile.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>

#include <new>

#include "SceneReaderWatch.h"

namespace {

// A reader's reason can quote the rest of a damaged file (hundreds of kilobytes, binary bytes
// among them): it is cut to a line a person reads, and a byte that is not printable is shown
// as \xNN.
constexpr std::size_t kMostReasonCharacters = 300;

std::string ShortReason(const char* message) {
  std::string reason;
  for (const char* c = message; *c != '\0'; ++c) {
    if (reason.size() >= kMostReasonCharacters) {
      reason += "...";
      break;
    }
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte >= 0x20 && byte < 0x7f) {
      reason += *c;
    } else if (byte == '\n' || byte == '\r' || byte == '\t') {
      reason += ' ';
    } else {
      static const char kDigits[] = "0123456789abcdef";
      reason += "\\x";
      reason += kDigits[byte >> 4];
      reason += kDigits[byte & 15];
    }
  }
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  return reason;
}

}  // namespace

const aiScene* ReadSceneFile(Assimp::Importer* importer, const std::string& path,
                             std::string* reason) {
  // FBX pivots combined into one transform per node rather than a chain of helper nodes.
  importer->SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  // Collada nodes by the names the file gives them ("tag_weapon"), not by their ids
  // ("Armature_tag_weapon"), as every other format's nodes are named.
  importer->SetPropertyBool(AI_CONFIG_IMPORT_COLLADA_USE_COLLADA_NAMES, true);
  // Only triangles: the host's meshes are triangle meshes. Nothing else is changed, so what
  // is read is the file's own data (vertices are welded by the import itself).
  const aiScene* scene = nullptr;
  {
    SceneReading reading;
    scene = importer->ReadFile(path, aiProcess_Triangulate);
  }
  if (scene == nullptr) {
    const char* message = importer->GetErrorString();
    *reason = message && *message ? ShortReason(message) : "assimp gave no reason";
    // assimp catches every exception of a reader and keeps its text as the reason; memory
    // running out is no fault of the file, so it goes on as what it was.
    if (reason->find(std::bad_alloc().what()) != std::string::npos) {
      throw std::bad_alloc();
    }
  }
  return scene;
}
