// A helper (null) object: what a bone or grouping node holds. It is not geometry.
#pragma once

#include "SceneInterfaces.h"

class HelperObject : public SceneObject {
 public:
  SuperClassId GetSuperClassId() override { return kHelperSuperClass; }
  bool CanConvertToType(ClassId) override { return false; }
  bool IsExportableGeometry() override { return false; }
  TriangleMesh* ConvertToTriangleMesh(TimeValue, ClassId) override { return nullptr; }
  void ReleaseTriangleMesh(TriangleMesh*) override {}
};
