#include "SummaryText.h"

#include <map>
#include <string>

namespace inspect {
namespace {

void PrintFileLine(const GameFileStatus& file, const std::string& contents, std::FILE* out) {
  if (!file.wanted) {
    return;
  }
  if (!file.found) {
    std::fprintf(out, "%-24s missing\n", file.path.c_str());
    return;
  }
  std::fprintf(out, "%-24s %10llu bytes  %s\n", file.path.c_str(),
               static_cast<unsigned long long>(file.size),
               file.readable ? contents.c_str() : "damaged: see the faults below");
}

std::string Counted(uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void PrintFileLines(const LoadedGameModel& loaded, const ModelFacts& facts, std::FILE* out) {
  const GameModel& model = loaded.model;
  PrintFileLine(loaded.skeletonFile, "skeleton: " + Counted(model.skeleton.bones.size(), "bone", "bones"),
                out);
  const MeshFacts& mesh = facts.mesh;
  PrintFileLine(loaded.meshFile,
                "mesh: " + Counted(mesh.surfaces.size(), "surface", "surfaces") + ", " +
                    Counted(mesh.triangles, "triangle", "triangles") + ", " +
                    Counted(mesh.vertices, "vertex", "vertices") + ", " +
                    Counted(mesh.weights, "weight", "weights"),
                out);
  const AnimationFacts& animation = facts.animation;
  PrintFileLine(loaded.animationFile,
                "animation: " + Counted(animation.frames, "frame", "frames") + " of " +
                    Counted(static_cast<uint64_t>(animation.bones), "bone", "bones"),
                out);
}

void PrintBones(const Skeleton& skeleton, std::FILE* out) {
  std::fprintf(out, "\nBones:\n");
  for (const TreeLine& line : BoneTree(skeleton)) {
    std::fprintf(out, "  %*s%zu %s\n", 2 * line.depth, "", line.bone,
                 skeleton.bones[line.bone].name.c_str());
  }
}

void PrintMesh(const MeshFacts& mesh, std::FILE* out) {
  std::fprintf(out, "\nSurfaces:\n  %10s %10s %10s\n", "id", "vertices", "triangles");
  for (const SurfaceFacts& surface : mesh.surfaces) {
    std::fprintf(out, "  %10d %10llu %10llu\n", surface.id,
                 static_cast<unsigned long long>(surface.vertices),
                 static_cast<unsigned long long>(surface.triangles));
  }
  std::fprintf(out, "Weights per vertex: largest %llu, average %.2f\n",
               static_cast<unsigned long long>(mesh.largestWeightCount), mesh.averageWeightCount);
}

void PrintAnimation(const AnimationFacts& animation, std::FILE* out) {
  std::fprintf(out, "\nFrames: %llu\n", static_cast<unsigned long long>(animation.frames));
  if (animation.frames == 0) {
    return;
  }
  const Float3& net = animation.rootNetMovement;
  std::fprintf(out, "Root travel: %g along its path, %g %g %g from first frame to last\n",
               animation.rootPathLength, net.x, net.y, net.z);
  const Float3& low = animation.boundsMin;
  const Float3& high = animation.boundsMax;
  std::fprintf(out, "Bounds over the frames: min %g %g %g, max %g %g %g, radius %g to %g\n", low.x,
               low.y, low.z, high.x, high.y, high.z, animation.smallestRadius,
               animation.largestRadius);
}

}  // namespace

void PrintSummary(const LoadedGameModel& loaded, const ModelFacts& facts, std::FILE* out) {
  PrintFileLines(loaded, facts, out);
  if (loaded.model.hasSkeleton) {
    PrintBones(loaded.model.skeleton, out);
  }
  if (loaded.model.hasMesh) {
    PrintMesh(facts.mesh, out);
  }
  if (loaded.model.hasAnimation) {
    PrintAnimation(facts.animation, out);
  }
  if (!loaded.findings.empty()) {
    std::fprintf(out, "\n");
    PrintFindings(loaded.findings, out);
  }
}

void PrintFindings(const std::vector<Finding>& findings, std::FILE* out) {
  std::map<std::string, int> shown;
  for (const Finding& finding : findings) {
    if (++shown[finding.kind] <= kMaxFindingsPerKind) {
      std::fprintf(out, "%s\n", DescribeFinding(finding).c_str());
    }
  }
  for (const auto& kind : shown) {
    if (kind.second > kMaxFindingsPerKind) {
      std::fprintf(out, "... and %d more of kind %s\n", kind.second - kMaxFindingsPerKind,
                   kind.first.c_str());
    }
  }
}

}  // namespace inspect
