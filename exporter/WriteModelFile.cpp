// The ".skl" text: header, surfaces, bones, vertices with weights, triangles, frames.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "Brantwick.h"
#include "ClassicNumberLocale.h"
#include "PluginGlobals.h"
#include "PumpMessages.h"
#include "SafeOutputFile.h"
#include "SklNames.h"

namespace {

void WriteSurfaces(std::FILE* file, const OwnedList<ExportSurface>& surfaces) {
  std::fprintf(file, "\nNumSurfaces %d\n", static_cast<int>(surfaces.size()));
  for (const auto& surface : surfaces) {
    std::fprintf(file, "Surface %d %s\n", surface->id, SurfaceNameToken(surface->id, surface->name).c_str());
  }
}

void WriteBones(std::FILE* file, const OwnedList<ExportBone>& bones) {
  std::fprintf(file, "\nNumBones %d\n", static_cast<int>(bones.size()));
  for (std::size_t i = 0; i < bones.size(); ++i) {
    std::fprintf(file, "Bone %d %d ", static_cast<int>(i), bones[i]->parent);
    std::fprintf(file, "%s\n", NameToken(bones[i]->name).c_str());
  }
}

void WriteVertices(std::FILE* file, const OwnedList<ExportVertex>& vertices) {
  std::fprintf(file, "\nNumVerts %d\n", static_cast<int>(vertices.size()));
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const ExportVertex& vertex = *vertices[i];
    std::fprintf(file, "\nVert %d\n", static_cast<int>(i));
    std::fprintf(file, "NumBones %d\n", static_cast<int>(vertex.weights.size()));
    for (const auto& weight : vertex.weights) {
      std::fprintf(file, "Bone %d %f %f %f %f\n", weight->bone, weight->weight, weight->offset.x,
                   weight->offset.y, weight->offset.z);
    }
  }
}

void WriteTriangles(std::FILE* file, const OwnedList<ExportTriangle>& triangles) {
  std::fprintf(file, "\nNumTris %d\n\n", static_cast<int>(triangles.size()));
  for (const auto& triangle : triangles) {
    std::fprintf(file, "Tri %d", triangle->surfaceId);
    for (const ExportCorner& corner : triangle->corners) {
      std::fprintf(file, " %d %f %f", corner.vertex, corner.u, corner.v);
    }
    std::fprintf(file, "\n");
  }
}

void WriteAxis(std::FILE* file, const char* label, const Point3& p) {
  std::fprintf(file, "%s %f %f %f\n", label, p.x, p.y, p.z);
}

void WriteFrames(std::FILE* file, const OwnedList<ExportFrame>& frames) {
  std::fprintf(file, "\nNumFrames %d\n\n", static_cast<int>(frames.size()));
  for (std::size_t f = 0; f < frames.size(); ++f) {
    std::fprintf(file, "Frame %d\n", static_cast<int>(f));
    const OwnedList<ExportBoneFrame>& poses = frames[f]->boneFrames;
    for (std::size_t b = 0; b < poses.size(); ++b) {
      std::fprintf(file, "Bone %d\n", static_cast<int>(b));
      WriteAxis(file, "Offset", poses[b]->offset);
      WriteAxis(file, "X", poses[b]->transform.GetRow(0));
      WriteAxis(file, "Y", poses[b]->transform.GetRow(1));
      WriteAxis(file, "Z", poses[b]->transform.GetRow(2));
      std::fprintf(file, "\n");
    }
    std::fprintf(file, "\n");
  }
}

// Holds back Ctrl-C (SIGINT) for its life: one that arrives meanwhile is delivered after.
class HeldInterrupts {
 public:
  HeldInterrupts() {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &earlier);
  }
  ~HeldInterrupts() { sigprocmask(SIG_SETMASK, &earlier, nullptr); }
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

 private:
  sigset_t earlier;
};

}  // namespace

bool Brantwick::WriteModelFile(const char* name) {
  ClassicNumberLocale numbers;
  SafeOutputFile output;
  std::string reason;
  writeError = 0;
  if (!output.Open(name, reason)) {
    writeError = output.ErrorNumber();
    return false;
  }
  std::FILE* file = output.Stream();
  std::fprintf(file, "ExportedSkelAnim Ver %d\n", 1);
  WriteSurfaces(file, surfaces);
  WriteBones(file, bones);
  WriteVertices(file, vertices);
  WriteTriangles(file, triangles);
  WriteFrames(file, frames);
  // A Cancel while the file was written cancels the export as one before it does. The file is
  // finished under its temporary name, the Cancel looked for a last time and the file moved
  // into place with Ctrl-C held back, so that an interrupt comes either before that look (and
  // nothing is written) or after the file is in place, never in between.
  if (output.Finish(reason)) {
    HeldInterrupts held;
    PumpMessages();
    if (cancelRequested) {
      writeError = ECANCELED;
      return false;
    }
    if (output.Commit(reason)) return true;
  }
  writeError = output.ErrorNumber();
  return false;
}
