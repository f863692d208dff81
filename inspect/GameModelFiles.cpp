/*
 * Reads a skeleton, a mesh and an animation that share a base name, then checks them together.
 * Each file's status records how far its reading got, and a failure in one doesn't stop the
 * others.
 */
#include "GameModelFiles.h"

#include "FileBytes.h"
#include "GameFileReader.h"
#include "GameModelChecks.h"

namespace inspect {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  // The strict comparison wants something before the tail, so a name that is just ".mds" counts as
  // a base name.
  return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads one wanted file and hands its bytes to reader; true when the record was filled.
template <typename Record, typename Reader>
bool ReadOneFile(GameFileStatus& status, Record& record, Reader reader,
                 std::vector<Finding>& findings) {
  // A file nobody asked for is skipped without a finding, so it isn't reported as missing.
  if (!status.wanted) {
    return false;
  }
  std::vector<unsigned char> bytes;
  std::string reason;
  if (!ReadFileBytes(status.path, bytes, reason)) {
    FileFindings(status.path, findings).FileFault("open", "cannot read: " + reason);
    return false;
  }
  status.found = true;
  status.size = bytes.size();
  status.readable = reader(bytes.data(), bytes.size(), status.path, record, findings);
  return status.readable;
}

}  // namespace

LoadedGameModel ReadGameFiles(const std::string& name) {
  LoadedGameModel loaded;
  const bool oneFile = EndsWith(name, ".mds") || EndsWith(name, ".mdm") || EndsWith(name, ".mda");
  // "hero.mda" gives the base "hero". All three paths are then built from it, but only the one
  // equal to the name given is wanted.
  const std::string base = oneFile ? name.substr(0, name.size() - 4) : name;
  loaded.skeletonFile.path = base + ".mds";
  loaded.meshFile.path = base + ".mdm";
  loaded.animationFile.path = base + ".mda";
  for (GameFileStatus* status : {&loaded.skeletonFile, &loaded.meshFile, &loaded.animationFile}) {
    status->wanted = !oneFile || status->path == name;
  }
  GameModel& model = loaded.model;
  model.hasSkeleton = ReadOneFile(loaded.skeletonFile, model.skeleton, ReadSkeleton, loaded.findings);
  model.hasMesh = ReadOneFile(loaded.meshFile, model.mesh, ReadMesh, loaded.findings);
  model.hasAnimation =
      ReadOneFile(loaded.animationFile, model.animation, ReadAnimation, loaded.findings);
  // Has to follow all three reads, which fill the records and set the flags that say which are
  // present.
  CheckGameModel(model, {loaded.skeletonFile.path, loaded.meshFile.path, loaded.animationFile.path},
                 loaded.findings);
  return loaded;
}

}  // namespace inspect
