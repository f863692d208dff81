// A vertex's weights from each skin source, each with the vertex's position in the bone's
// axes.
#include "Brantwick.h"

#include <cmath>

namespace {

// An axis whose length is within this of 1 is a unit axis carried through float rounding,
// not a scale: such a transform is used as it stands, which keeps the bytes of every node
// without scale (taking the scale out would divide by a length of 0.99999994 and move bits).
constexpr float kUnitAxisTolerance = 1e-5f;

bool HasScale(const Matrix3& m) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(Length(m.GetRow(i)) - 1.0f) > kUnitAxisTolerance) return true;
  }
  return false;
}

}  // namespace

// The offset is taken in the node's axes without their scale, as every pose is sampled: a
// mesh under a scaled node (a prop parented to a bone of a scaled armature) is then drawn at
// the size the scene shows.
void Brantwick::AddRigidVertex(TriangleMesh* mesh, SceneNode* node, int i) {
  TimeValue now = hostInterface->GetTime();
  auto vertex = std::make_unique<ExportVertex>();
  auto weight = std::make_unique<ExportWeight>();
  weight->bone = BoneIndexOf(node);
  weight->weight = 1.0f;
  Point3 world = node->GetObjectTransform(now) * mesh->GetVertex(i);
  Matrix3 axes = node->GetNodeTransform(now);
  if (HasScale(axes)) axes.NoScale();
  weight->offset = Inverse(axes) * world;
  vertex->weights.push_back(std::move(weight));
  vertex->weightCount = static_cast<int32_t>(vertex->weights.size());
  vertices.push_back(std::move(vertex));
}

void Brantwick::AddSkinVertex(SkinInterface* skin, SkinContext* context, TriangleMesh* mesh,
                              int i) {
  auto vertex = std::make_unique<ExportVertex>();
  Point3 p = mesh->GetVertex(i);
  int assigned = context->GetNumAssignedBones(i);
  for (int j = 0; j < assigned; ++j) {
    int b = context->GetAssignedBone(i, j);
    if (b < 0) continue;
    float w = context->GetBoneWeight(i, j);
    AddWorldWeight(skin->GetBoneNode(b), p, w, vertex.get());
  }
  vertices.push_back(std::move(vertex));
}

void Brantwick::AddRigidSkinVertex(RigidSkinContext* context, int i) {
  auto vertex = std::make_unique<ExportVertex>();
  RigidSkinVertex* source = context->GetVertexInterface(i);
  if (source != nullptr) {
    if (source->GetVertexType() == kRigidVertexBlended) {
      int nodeCount = source->GetNumNodes();
      for (int j = 0; j < nodeCount; ++j) {
        float w = source->GetWeight(j);
        Point3 o = source->GetOffset(j);
        AddBoneLocalWeight(source->GetNode(j), o, w, vertex.get());
      }
    } else {
      AddBoneLocalWeight(source->GetRigidNode(), source->GetRigidOffset(), 1.0f, vertex.get());
    }
    context->ReleaseVertexInterface(source);
  }
  vertices.push_back(std::move(vertex));
}

// A bone node the host cannot name adds no weight: there is no bone whose axes could hold
// the offset.
std::unique_ptr<ExportWeight> Brantwick::NewWeight(SceneNode* boneNode, float w) {
  if (boneNode == nullptr) return nullptr;
  auto weight = std::make_unique<ExportWeight>();
  weight->bone = BoneIndexOf(boneNode);
  weight->weight = w;
  return weight;
}

void Brantwick::KeepWeight(std::unique_ptr<ExportWeight> weight, ExportVertex* vertex) {
  vertex->weights.push_back(std::move(weight));
  vertex->weightCount = static_cast<int32_t>(vertex->weights.size());
}

// A rigid-vertex skin gives the offset in the bone's own axes: only their scale is put in.
void Brantwick::AddBoneLocalWeight(SceneNode* boneNode, const Point3& offset, float w,
                                   ExportVertex* vertex) {
  std::unique_ptr<ExportWeight> weight = NewWeight(boneNode, w);
  if (!weight) return;
  Matrix3 bone = boneNode->GetNodeTransform(hostInterface->GetTime());
  weight->offset = Point3(Length(bone.GetRow(0)) * offset.x, Length(bone.GetRow(1)) * offset.y,
                          Length(bone.GetRow(2)) * offset.z);
  KeepWeight(std::move(weight), vertex);
}

// A skin gives the point around the mesh node's position in the world's axes: it is moved to
// the bone's position and turned into the bone's unscaled axes.
void Brantwick::AddWorldWeight(SceneNode* boneNode, const Point3& meshPoint, float w,
                               ExportVertex* vertex) {
  std::unique_ptr<ExportWeight> weight = NewWeight(boneNode, w);
  if (!weight) return;
  TimeValue now = hostInterface->GetTime();
  Matrix3 n = currentNode->GetNodeTransform(now);
  n.NoScale();
  Point3 tN = n.GetRow(3);
  Matrix3 b = boneNode->GetNodeTransform(now);
  b.NoScale();
  Point3 tB = b.GetRow(3);
  b.NoTrans();
  Point3 d = (meshPoint + tN) - tB;
  weight->offset = d * Inverse(b);
  KeepWeight(std::move(weight), vertex);
}
