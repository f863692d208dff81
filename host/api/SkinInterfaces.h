// The two skin modifiers' interfaces: the weighted skin and the rigid-vertex skin.
#pragma once

#include <cstdint>

#include "SceneInterfaces.h"

constexpr ClassId kSkinModifierClassId{0x95C723u, 0x15666u};
constexpr std::uint32_t kSkinInterfaceId = 0x00010000u;
constexpr ClassId kRigidSkinModifierClassId{256u, 0u};
constexpr std::uint32_t kRigidSkinInterfaceId = 0x00100100u;

// A node's weights under a skin modifier.
class SkinContext {
 public:
  virtual ~SkinContext();
  virtual int GetNumAssignedBones(int vertex) = 0;
  // A skin bone number; negative for none.
  virtual int GetAssignedBone(int vertex, int assignment) = 0;
  virtual float GetBoneWeight(int vertex, int assignment) = 0;
};

class SkinInterface : public ModifierInterface {
 public:
  ~SkinInterface() override;
  virtual SkinContext* GetContextInterface(SceneNode* node) = 0;
  virtual SceneNode* GetBoneNode(int skinBone) = 0;
};

constexpr int kRigidVertexBlended = 5;
constexpr int kRigidVertexRigid = 1;

// One vertex of a rigid-vertex skin: its offsets are in the bone's unscaled axes.
class RigidSkinVertex {
 public:
  virtual ~RigidSkinVertex();
  virtual int GetVertexType() = 0;  // kRigidVertexBlended for a blended vertex
  // Blended vertices.
  virtual int GetNumNodes() = 0;
  virtual SceneNode* GetNode(int j) = 0;
  virtual Point3 GetOffset(int j) = 0;
  virtual float GetWeight(int j) = 0;
  // Rigid vertices.
  virtual SceneNode* GetRigidNode() = 0;
  virtual Point3 GetRigidOffset() = 0;
};

class RigidSkinContext {
 public:
  virtual ~RigidSkinContext();
  virtual void MakeVerticesRigid(int mode) = 0;
  virtual RigidSkinVertex* GetVertexInterface(int vertex) = 0;
  virtual void ReleaseVertexInterface(RigidSkinVertex* vertex) = 0;
};

class RigidSkinInterface : public ModifierInterface {
 public:
  ~RigidSkinInterface() override;
  virtual RigidSkinContext* GetContextForNode(SceneNode* node) = 0;
  virtual void ReleaseContext(RigidSkinContext* context) = 0;
};
