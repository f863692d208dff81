// Prints the reader's description of the game files' layout (GameFileLayout.h) as JSON, named
// as the page's own description (viewer/src/format/layout.js) names the same numbers, for the
// test that holds the two equal.
#include <cstdint>
#include <cstdio>

#include "GameFileLayout.h"

namespace {

// Writes one member of the JSON object, followed by a comma unless it is the last. JSON allows no
// comma before the closing brace, so exactly one call, the final one, may pass true. The name is
// printed as it stands, without escaping, so it must hold no quote or backslash.
void Field(const char* name, uint64_t value, bool last = false) {
  // uint64_t is unsigned long on some platforms and unsigned long long on others; the cast makes
  // the argument match %llu on both.
  std::printf("  \"%s\": %llu%s\n", name, static_cast<unsigned long long>(value), last ? "" : ",");
}

}  // namespace

// The object is flat: a dot is part of the key, so "mesh.vertex.u" is one member and not three
// nested objects.
int main() {
  using namespace inspect;
  std::printf("{\n");
  Field("signature", kGameFileSignature);
  Field("header.signature", kSignatureField);
  Field("header.version", kVersionField);

  // The three namespaces reuse names such as kVersion and kHeaderSize, so the qualifier must agree
  // with the key's prefix: a wrong one still compiles and prints another format's number.
  Field("skeleton.version", mds::kVersion);
  Field("skeleton.headerSize", mds::kHeaderSize);
  Field("skeleton.numBones", mds::kNumBonesField);
  Field("skeleton.entrySize", mds::kEntrySize);
  Field("skeleton.entry.parent", mds::kEntryParent);
  Field("skeleton.entry.nameOffset", mds::kEntryNameOffset);

  Field("mesh.version", mdm::kVersion);
  Field("mesh.headerSize", mdm::kHeaderSize);
  Field("mesh.numSurfaces", mdm::kNumSurfacesField);
  Field("mesh.numTriangles", mdm::kNumTrianglesField);
  Field("mesh.numVertices", mdm::kNumVerticesField);
  Field("mesh.ofsSurfaces", mdm::kOfsSurfacesField);
  Field("mesh.ofsTriangles", mdm::kOfsTrianglesField);
  Field("mesh.ofsVertices", mdm::kOfsVerticesField);
  Field("mesh.ofsWeights", mdm::kOfsWeightsField);
  Field("mesh.surfaceSize", mdm::kSurfaceSize);
  Field("mesh.surface.id", mdm::kSurfaceId);
  Field("mesh.surface.numVertices", mdm::kSurfaceNumVertices);
  Field("mesh.surface.numTriangles", mdm::kSurfaceNumTriangles);
  Field("mesh.surface.ofsVertices", mdm::kSurfaceOfsVertices);
  Field("mesh.surface.ofsTriangles", mdm::kSurfaceOfsTriangles);
  Field("mesh.triangleSize", mdm::kTriangleSize);
  Field("mesh.vertexSize", mdm::kVertexSize);
  Field("mesh.vertex.u", mdm::kVertexU);
  Field("mesh.vertex.v", mdm::kVertexV);
  Field("mesh.vertex.normal", mdm::kVertexNormal);
  Field("mesh.vertex.numWeights", mdm::kVertexNumWeights);
  Field("mesh.vertex.firstWeight", mdm::kVertexFirstWeight);
  Field("mesh.weightSize", mdm::kWeightSize);
  Field("mesh.weight.bone", mdm::kWeightBone);
  Field("mesh.weight.offset", mdm::kWeightOffset);
  Field("mesh.weight.value", mdm::kWeightValue);

  Field("animation.version", mda::kVersion);
  Field("animation.headerSize", mda::kHeaderSize);
  Field("animation.numFrames", mda::kNumFramesField);
  Field("animation.numBones", mda::kNumBonesField);
  Field("animation.ofsBoneFrames", mda::kOfsBoneFramesField);
  Field("animation.ofsRootDeltas", mda::kOfsRootDeltasField);
  Field("animation.ofsBounds", mda::kOfsBoundsField);
  Field("animation.poseSize", mda::kPoseSize);
  Field("animation.posePosition", mda::kPosePosition);
  Field("animation.rootDeltaSize", mda::kRootDeltaSize);
  Field("animation.boundsSize", mda::kBoundsSize);
  Field("animation.bounds.min", mda::kBoundsMin);
  Field("animation.bounds.max", mda::kBoundsMax);
  // A field added after this one must take over the true, or the output stops being valid JSON.
  Field("animation.bounds.radius", mda::kBoundsRadius, true);
  std::printf("}\n");
  return 0;
}
