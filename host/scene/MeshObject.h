// Geometry objects of the in-memory scene: an editable mesh, and a bone's drawn geometry,
// which converts to a mesh but is not exported as one.
#pragma once

#include "MeshData.h"

class MeshObject : public SceneObject {
 public:
  MeshObject() = default;
  explicit MeshObject(MeshData data) : mesh(std::move(data)) {}

  SuperClassId GetSuperClassId() override { return kGeometrySuperClass; }
  bool CanConvertToType(ClassId type) override { return type == triObjectClassID; }
  bool IsExportableGeometry() override { return true; }
  // A new mesh every time, or none when conversion is set to fail.
  TriangleMesh* ConvertToTriangleMesh(TimeValue t, ClassId type) override;
  void ReleaseTriangleMesh(TriangleMesh* mesh) override;

  MeshData mesh;
  bool conversionFails = false;
  int meshesOut = 0;  // converted meshes not yet released
};

class BoneGeometryObject : public MeshObject {
 public:
  BoneGeometryObject();
  bool IsExportableGeometry() override { return false; }
};
