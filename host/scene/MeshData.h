// A triangle mesh as plain data: vertices, faces with material ids, texture vertices and
// texture faces (one per face when present).
#pragma once

#include <vector>

#include "SceneInterfaces.h"

struct MeshData {
  std::vector<Point3> vertices;
  std::vector<MeshFace> faces;
  std::vector<Point3> textureVertices;
  std::vector<TextureFace> textureFaces;
};

MeshFace MakeFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint16_t materialId = 0);
TextureFace MakeTextureFace(std::uint32_t a, std::uint32_t b, std::uint32_t c);

// A triangle mesh handed to a plug-in: a copy of the data, read through the host's mesh
// interface. Indices outside the data read as zeros.
class MemoryTriangleMesh : public TriangleMesh {
 public:
  explicit MemoryTriangleMesh(MeshData data) : data_(std::move(data)) {}
  int GetNumVertices() override { return static_cast<int>(data_.vertices.size()); }
  Point3 GetVertex(int i) override { return At(data_.vertices, i); }
  int GetNumFaces() override { return static_cast<int>(data_.faces.size()); }
  MeshFace GetFace(int i) override { return At(data_.faces, i); }
  int GetNumTextureVertices() override { return static_cast<int>(data_.textureVertices.size()); }
  Point3 GetTextureVertex(int i) override { return At(data_.textureVertices, i); }
  int GetNumTextureFaces() override { return static_cast<int>(data_.textureFaces.size()); }
  TextureFace GetTextureFace(int i) override { return At(data_.textureFaces, i); }

 private:
  template <typename Item>
  static Item At(const std::vector<Item>& items, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < items.size() ? items[static_cast<std::size_t>(i)]
                                                                : Item();
  }

  MeshData data_;
};
