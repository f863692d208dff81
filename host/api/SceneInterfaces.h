// The scene as the host serves it to a plug-in: the application, the export interface and
// its walk, nodes, objects, triangle meshes and the modifier pipeline. The host implements
// these; the plug-in owns none of them.
#pragma once

#include <cstdint>

#include "ClassIds.h"
#include "Geometry.h"
#include "HostTime.h"

class SceneNode;
class TriangleMesh;
class DerivedObject;

// The application: current time and the animation range.
class HostInterface {
 public:
  virtual ~HostInterface();
  virtual TimeValue GetTime() = 0;
  // Moves the scene to the given time; with redraw set the host redraws its views.
  virtual void SetTime(TimeValue t, bool redraw) = 0;
  virtual TimeInterval GetAnimRange() = 0;
  // An entry for the host's log, as a plug-in reports what its answer cannot carry: what went
  // wrong, and the system's error number when a system call failed (0 otherwise). A host
  // shows it to the user or keeps it; one that keeps no log takes it and does nothing.
  virtual void LogError(int systemError, const char* message);
};

// The per-node callback of a scene walk; answering 0 continues the walk.
class ITreeEnumProc {
 public:
  virtual ~ITreeEnumProc();
  virtual int Callback(SceneNode* node) = 0;
};

class ExportInterface {
 public:
  virtual ~ExportInterface();
  // Calls the callback once per node of the scene (the scene's root excluded).
  virtual void WalkScene(ITreeEnumProc* proc) = 0;
};

class SceneObject {
 public:
  virtual ~SceneObject();
  virtual SuperClassId GetSuperClassId() = 0;
  virtual bool CanConvertToType(ClassId type) = 0;
  // The second eligibility query of a mesh node: whether this geometry is exported as a
  // mesh. Geometry that only draws a bone answers no.
  virtual bool IsExportableGeometry() = 0;
  // The object as a triangle mesh at time t, or none. The caller hands it back through
  // ReleaseTriangleMesh once read.
  virtual TriangleMesh* ConvertToTriangleMesh(TimeValue t, ClassId type) = 0;
  virtual void ReleaseTriangleMesh(TriangleMesh* mesh) = 0;
  // This object as a pipeline object holding modifiers, or none.
  virtual DerivedObject* AsDerivedObject();
};

struct MeshFace {
  std::uint32_t v[3] = {0, 0, 0};
  std::uint16_t materialId = 0;
};

struct TextureFace {
  std::uint32_t t[3] = {0, 0, 0};
};

class TriangleMesh {
 public:
  virtual ~TriangleMesh();
  virtual int GetNumVertices() = 0;
  virtual Point3 GetVertex(int i) = 0;
  virtual int GetNumFaces() = 0;
  virtual MeshFace GetFace(int i) = 0;
  virtual int GetNumTextureVertices() = 0;
  virtual Point3 GetTextureVertex(int i) = 0;  // u, v, w
  virtual int GetNumTextureFaces() = 0;
  virtual TextureFace GetTextureFace(int i) = 0;
};

class SceneNode {
 public:
  virtual ~SceneNode();
  virtual const char* GetName() = 0;
  // The parent node; a top-level node's parent is the scene's root, never none.
  virtual SceneNode* GetParentNode() = 0;
  virtual bool IsHidden(int flags) = 0;
  virtual bool IsSelected() = 0;
  // The object at the top of the pipeline evaluated at t, or none.
  virtual SceneObject* EvalWorldState(TimeValue t, bool stopAtWorldSpaceModifiers) = 0;
  // Pivot to world.
  virtual Matrix3 GetNodeTransform(TimeValue t) = 0;
  // Object points to world.
  virtual Matrix3 GetObjectTransform(TimeValue t) = 0;
  // The first object of the node's pipeline.
  virtual SceneObject* GetObjectReference() = 0;
};

// A modifier interface handed out by GetInterface and taken back by ReleaseInterface.
class ModifierInterface {
 public:
  virtual ~ModifierInterface();
};

class Modifier {
 public:
  virtual ~Modifier();
  virtual ClassId GetClassId() = 0;
  virtual ModifierInterface* GetInterface(std::uint32_t id) = 0;
  virtual void ReleaseInterface(std::uint32_t id, ModifierInterface* modifierInterface) = 0;
};

// An object of super class kDerivedObjectSuperClass: modifiers over the next object down.
class DerivedObject : public SceneObject {
 public:
  ~DerivedObject() override;
  DerivedObject* AsDerivedObject() override;
  virtual int GetNumModifiers() = 0;
  virtual Modifier* GetModifier(int k) = 0;
  virtual SceneObject* GetNextObject() = 0;
};
