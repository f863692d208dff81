// The file's own skinning, worked out from assimp's data alone (bones, offset matrices,
// weights and node animation), apart from the import's code: the reference the exported
// geometry is held against.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <assimp/scene.h>
#include <assimp/Importer.hpp>

class FileSkinning {
 public:
  // Reads the file as the import does (pivots combined, triangles only).
  explicit FileSkinning(const std::string& path, int animation = 0);
  bool Loaded() const { return scene_ != nullptr; }
  const aiScene& Scene() const { return *scene_; }

  double TicksPerSecond() const;  // 25 when the file gives 0
  double FirstTick() const;       // the clip's earliest key
  // A node's world transform at a clip tick, keys interpolated as assimp's own viewer does.
  aiMatrix4x4 WorldAt(const aiNode* node, double tick) const;
  // Per bone of the mesh, the world transform at the tick times the bone's offset matrix.
  std::vector<aiMatrix4x4> SkinMatrices(unsigned mesh, double tick) const;
  // The same, with each bone's world axes kept at the lengths they had at bind time: the
  // skinning as bone poses without scale motion carry it.
  std::vector<aiMatrix4x4> SkinMatricesWithoutScaleMotion(unsigned mesh, double tick) const;
  // A point of a mesh skinned by the matrices: its weights as shares of their sum.
  aiVector3D SkinnedPoint(unsigned mesh, unsigned vertex,
                          const std::vector<aiMatrix4x4>& skin) const;
  // The same with the shares a game keeps: those under 0.02 left out, the rest as shares of
  // what is left (the heaviest alone when none is kept).
  aiVector3D KeptSkinnedPoint(unsigned mesh, unsigned vertex,
                              const std::vector<aiMatrix4x4>& skin) const;

  // Every point of every mesh node at a tick, nodes depth first, their meshes in order: a
  // skinned mesh's points through its skin, a mesh without bones carried rigidly by its node.
  // Without scale motion, each bone and each rigid mesh node keeps its world axes at the
  // lengths they had at rest.
  std::vector<aiVector3D> PlacedPoints(double tick, bool withoutScaleMotion = false) const;

  // Nodes with meshes, depth first in file order.
  std::vector<const aiNode*> MeshNodes() const;
  // Each point's weights (bone name, raw weight), one entry per bone name, sorted by name.
  std::vector<std::pair<std::string, float>> PointWeights(unsigned mesh, unsigned vertex) const;

 private:
  aiMatrix4x4 LocalAt(const aiNode* node, double tick) const;
  aiMatrix4x4 MeshBind(unsigned mesh) const;
  aiMatrix4x4 BoneWorldAt(unsigned mesh, unsigned bone, double tick) const;
  aiMatrix4x4 RigidWorldAt(const aiNode* node, double tick, bool withoutScaleMotion) const;

  Assimp::Importer importer_;
  const aiScene* scene_ = nullptr;
  const aiAnimation* clip_ = nullptr;
  std::map<std::string, const aiNodeAnim*> channels_;
  // Per mesh, per point: (bone of the mesh, weight).
  std::vector<std::vector<std::vector<std::pair<unsigned, float>>>> weightsOf_;
};

// Y-up to Z-up, as the host presents the scene: (x, y, z) becomes (x, -z, y).
aiVector3D TurnedToZUp(const aiVector3D& p);
