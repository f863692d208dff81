// Reading one mesh node at the current time: a vertex per mesh vertex with its weights, a
// triangle per face with its corners reversed, a surface per material id.
#include "Brantwick.h"
#include "SceneEnum.h"
#include "SkinSources.h"

namespace {

// The texture coordinates at one corner of face f, or zeros when the mesh has none or the
// texture face names none that exists.
void ReadCornerUv(TriangleMesh* mesh, int f, int position, ExportCorner* corner) {
  int textureVertexCount = mesh->GetNumTextureVertices();
  if (textureVertexCount <= 0 || f >= mesh->GetNumTextureFaces()) return;
  std::uint32_t t = mesh->GetTextureFace(f).t[position];
  if (t >= static_cast<std::uint32_t>(textureVertexCount)) return;
  Point3 uvw = mesh->GetTextureVertex(static_cast<int>(t));
  corner->u = uvw.x;
  corner->v = uvw.y;
}

bool FaceNamesExistingVertices(const MeshFace& face, int vertexCount) {
  for (std::uint32_t index : face.v) {
    if (index >= static_cast<std::uint32_t>(vertexCount)) return false;
  }
  return true;
}

}  // namespace

void Brantwick::ExtractObject(const std::string& meshName) {
  sceneEnum->FindMeshNode(meshName);
  currentNode = sceneEnum->foundNode;
  currentObject = sceneEnum->foundObject;
  if (currentNode == nullptr || currentObject == nullptr) return;

  TimeValue now = hostInterface->GetTime();
  TriangleMesh* mesh = currentObject->ConvertToTriangleMesh(now, triObjectClassID);
  if (mesh == nullptr) return;
  int vertexCount = mesh->GetNumVertices();
  int faceCount = mesh->GetNumFaces();
  if (vertexCount > 0 && faceCount > 0) {
    int vertexBase = static_cast<int>(vertices.size());
    SkinSources sources = ObtainSkinSources(currentNode);
    for (int i = 0; i < vertexCount; ++i) {
      if (sources.skinContext != nullptr) {
        AddSkinVertex(sources.skin, sources.skinContext, mesh, i);
      } else if (sources.rigidContext != nullptr) {
        AddRigidSkinVertex(sources.rigidContext, i);
      } else {
        AddRigidVertex(mesh, currentNode, i);
      }
    }
    for (int f = 0; f < faceCount; ++f) {
      MeshFace face = mesh->GetFace(f);
      // A face that names a vertex the mesh does not have cannot be written truthfully.
      if (!FaceNamesExistingVertices(face, vertexCount)) continue;
      auto triangle = std::make_unique<ExportTriangle>();
      triangle->surfaceId = face.materialId;
      AddSurface(face.materialId, currentNode);
      for (int k = 0; k < 3; ++k) {
        ExportCorner& corner = triangle->corners[k];
        corner.vertex = static_cast<int>(face.v[2 - k]) + vertexBase;
        ReadCornerUv(mesh, f, 2 - k, &corner);
      }
      triangles.push_back(std::move(triangle));
    }
    ReleaseSkinSources(&sources);
  }
  currentObject->ReleaseTriangleMesh(mesh);
}

void Brantwick::AddSurface(int materialId, SceneNode* node) {
  for (const auto& surface : surfaces) {
    if (surface->id == materialId) return;
  }
  auto surface = std::make_unique<ExportSurface>();
  surface->id = materialId;
  const char* name = node->GetName();
  surface->name = name ? name : "";
  surfaces.push_back(std::move(surface));
}
