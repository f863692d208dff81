// One mesh object from a node's meshes, in the host's own model: geometric vertices welded
// by position and skin, texture vertices and texture faces apart (a texture seam is not a
// geometric seam), each file mesh's faces under its material id.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <assimp/scene.h>

#include "Affine.h"
#include "MeshData.h"
#include "NodePlan.h"

// One of the node's meshes and how its points reach the node's mesh object.
struct MeshSource {
  const aiMesh* mesh = nullptr;
  // Skinned: the points become bind-time world positions through this transform. Rigid:
  // the points stay as they are, in the node's space.
  bool skinned = false;
  Affine toWorld;
};

struct NodeMesh {
  MeshData mesh;
  bool skinned = false;
  // Per vertex of a skinned mesh: (planned bone node, weight), each a share the game keeps and
  // together summing to 1, but where the vertex gave a share to a zero-scale joint (they stand
  // as the file has them).
  std::vector<std::vector<std::pair<int, float>>> weights;
  // Vertices whose every share was too light to keep: each follows its heaviest bone alone.
  std::size_t verticesWithNoKeptWeight = 0;
};

// In a node with a skinned mesh, every point is a world position at bind time, and a point
// that no bone weighs follows the node itself.
NodeMesh AssembleNodeMesh(const std::vector<MeshSource>& sources, int meshNode,
                          const NodePlan& plan);
