#include "check/MeshChecks.h"

#include <cstddef>

#include "WeightThreshold.h"
#include "check/FloatChecks.h"
#include "read/GameFileLayout.h"

namespace inspect {
namespace {

// Where the blocks of a mesh the reader accepted start, and the running record numbers.
struct MeshCursor {
  mdm::Blocks blocks;
  uint64_t triangle = 0;  // numbers over the whole file, not within a surface
  uint64_t vertex = 0;
  uint64_t weight = 0;
};

MeshCursor StartOfBlocks(const Mesh& mesh) {
  uint64_t triangleCount = 0, vertexCount = 0;
  for (const MeshSurface& surface : mesh.surfaces) {
    triangleCount += surface.triangles.size();
    vertexCount += surface.vertices.size();
  }
  MeshCursor cursor;
  cursor.blocks = mdm::BlocksFor(mesh.surfaces.size(), triangleCount, vertexCount);
  return cursor;
}

std::string Numbered(const char* what, uint64_t number) {
  return std::string(what) + " " + IntText(static_cast<int64_t>(number));
}

void CheckTriangles(const MeshSurface& surface, std::size_t surfaceIndex, MeshCursor& cursor,
                    FileFindings& findings) {
  const std::size_t vertexCount = surface.vertices.size();
  for (const MeshTriangle& triangle : surface.triangles) {
    for (uint64_t k = 0; k < 3; ++k) {
      const int32_t corner = triangle.corners[k];
      if (corner < 0 || static_cast<std::size_t>(corner) >= vertexCount) {
        findings.Fault(
            FindingKind::kTriangleIndex,
            cursor.blocks.triangles + mdm::kTriangleSize * cursor.triangle + 4 * k,
            Numbered("triangle", cursor.triangle) + " corner " + IntText(static_cast<int64_t>(k)),
            IntText(corner),
            "not a vertex of surface " + IntText(static_cast<int64_t>(surfaceIndex)) +
                ", which has " + IntText(static_cast<int64_t>(vertexCount)));
      }
    }
    ++cursor.triangle;
  }
}

// A weight that names no bone is stored as bone 0 with weight 0; it places nothing.
bool IsPlaceholder(const MeshWeight& weight) { return weight.bone == 0 && weight.weight == 0.0f; }

void CheckWeight(const MeshWeight& weight, const MeshWeight* heavierBefore, int64_t boneCount,
                 MeshCursor& cursor, FileFindings& findings) {
  const uint64_t offset = cursor.blocks.weights + mdm::kWeightSize * cursor.weight;
  const uint64_t number = cursor.weight++;
  // Made only for a finding.
  const auto name = [number] { return Numbered("weight", number); };
  CheckFinite(
      weight.offset, offset + mdm::kWeightOffset, [&] { return name() + " offset"; }, findings);
  CheckFinite(
      weight.weight, offset + mdm::kWeightValue, [&] { return name() + " weight"; }, findings);
  if (IsPlaceholder(weight)) {
    return;
  }
  const bool boneBelowCount = boneCount < 0 || weight.bone < boneCount;
  if (weight.bone < 0 || !boneBelowCount) {
    findings.Fault(FindingKind::kWeightBone, offset + mdm::kWeightBone, name() + " bone",
                   IntText(weight.bone),
                   boneCount < 0 ? "not a bone number"
                                 : "not one of the " + IntText(boneCount) + " bones of the .mds");
  }
  if (weight.weight < kWeightThreshold) {
    findings.Fault(FindingKind::kWeightValue, offset + mdm::kWeightValue, name() + " weight",
                   FloatText(weight.weight),
                   "below " + LimitText(kWeightThreshold) + ", the lightest weight kept");
  } else if (heavierBefore != nullptr && weight.weight > heavierBefore->weight) {
    findings.Fault(FindingKind::kWeightOrder, offset + mdm::kWeightValue, name() + " weight",
                   FloatText(weight.weight),
                   "heavier than the weight before it (" + FloatText(heavierBefore->weight) +
                       "): weights come heaviest first");
  }
}

void CheckVertex(const MeshVertex& vertex, int64_t boneCount, MeshCursor& cursor,
                 FileFindings& findings) {
  const uint64_t offset = cursor.blocks.vertices + mdm::kVertexSize * cursor.vertex;
  const uint64_t number = cursor.vertex++;
  // Made only for a finding.
  const auto name = [number] { return Numbered("vertex", number); };
  CheckFinite(
      vertex.u, offset + mdm::kVertexU, [&] { return name() + " u"; }, findings);
  CheckFinite(
      vertex.v, offset + mdm::kVertexV, [&] { return name() + " v"; }, findings);
  CheckFinite(
      vertex.normal, offset + mdm::kVertexNormal, [&] { return name() + " normal"; }, findings);
  if (vertex.normal.x == 0.0f && vertex.normal.y == 0.0f && vertex.normal.z == 0.0f) {
    findings.Warning(FindingKind::kZeroNormal, offset + mdm::kVertexNormal, name() + " normal",
                     "0 0 0", "no face around the vertex has an area; it cannot be lit");
  }
  const MeshWeight* before = nullptr;
  float sum = 0.0f;
  for (const MeshWeight& weight : vertex.weights) {
    CheckWeight(weight, before, boneCount, cursor, findings);
    if (!IsPlaceholder(weight)) {
      before = &weight;
    }
    sum += weight.weight;
  }
  if (sum < kLowWeightSum) {
    findings.Warning(FindingKind::kWeightSum, offset + mdm::kVertexNumWeights,
                     name() + " weight sum", FloatText(sum),
                     "under " + LimitText(kLowWeightSum) +
                         ": the game places the vertex nearer the origin than intended");
  }
}

}  // namespace

void CheckMesh(const Mesh& mesh, int64_t boneCount, FileFindings& findings) {
  uint64_t vertices = 0;
  for (const MeshSurface& surface : mesh.surfaces) {
    vertices += surface.vertices.size();
  }
  if (vertices == 0) {
    // A valid file, but a build that converted it wrote nothing a player can see.
    findings.Warning(FindingKind::kEmptyMesh, mdm::kNumVerticesField, "numVertices", "0",
                     "the mesh has no vertex: there is nothing to draw");
  }
  MeshCursor cursor = StartOfBlocks(mesh);
  for (std::size_t s = 0; s < mesh.surfaces.size(); ++s) {
    CheckTriangles(mesh.surfaces[s], s, cursor, findings);
  }
  for (const MeshSurface& surface : mesh.surfaces) {
    for (const MeshVertex& vertex : surface.vertices) {
      CheckVertex(vertex, boneCount, cursor, findings);
    }
  }
}

}  // namespace inspect
