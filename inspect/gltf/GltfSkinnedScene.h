// What goes into the .glb, as plain records in glTF's own terms: Y up, quaternions that turn
// a child's axes out of its parent's, column-major matrices.
//
// The builder (GltfSceneBuilder.h) fills these from the game files; the GLB writer
// (GlbDocument.h) only copies them out, and the fidelity figures (GltfFidelity.h) skin them
// back, so the figures describe exactly the numbers the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GltfAxes.h"
#include "read/GameRecords.h"

namespace inspect {

// A node's transform relative to its parent, as glTF writes it: rotation x, y, z, w (unit),
// then translation.
struct GltfNodePose {
  float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float translation[3] = {0.0f, 0.0f, 0.0f};
};

struct GltfJoint {
  std::string name;
  int32_t parent = -1;  // a joint index, or -1: a top joint
  float scale = 1.0f;   // 0 for the weightless joint, 1 for every bone
  GltfNodePose rest;    // the bind pose
  // Per clip, one key per frame; a clip's list is empty for a joint that never moves.
  std::vector<std::vector<GltfNodePose>> keys;
  float inverseBind[16] = {};  // column-major, the inverse of the joint's rest world transform
};

struct GltfInfluence {
  uint16_t joint = 0;
  float weight = 0.0f;
};

struct GltfVertex {
  Float3 position;  // where the joints' inverse bind matrices expect it (the .glb's axes)
  Float3 normal;    // unit length (the .glb's axes)
  float uv[2] = {0.0f, 0.0f};
  std::vector<GltfInfluence> influences;  // heaviest first, summing to 1
};

// A surface's triangles that need the same number of influence sets (GltfPrimitives.h).
struct GltfPrimitive {
  int32_t surfaceId = 0;
  std::size_t surface = 0;               // the surface's place in the mesh
  std::vector<GltfVertex> vertices;      // the vertices the triangles use, in file order
  std::vector<uint32_t> sourceVertices;  // per vertex, its number in the surface
  std::vector<uint32_t> indices;  // the triangles, in file order, corners numbered among `vertices`
};

// One animation of the .glb: a clip of the character.
struct GltfClip {
  std::string name;
  std::size_t frameCount = 0;
};

struct GltfSkinnedScene {
  std::string name;
  std::vector<GltfJoint> joints;  // the bones in .mds order, then the weightless joint if any
  int32_t weightlessJoint = -1;   // carries each vertex's missing weight share; -1 when unneeded
  std::vector<GltfPrimitive> primitives;
  std::vector<GltfClip> clips;  // none for a character without animation
  float framesPerSecond = 20.0f;
  GltfAxes axes = GltfAxes::kScene;
  bool restRecovered = false;  // the rest pose comes from the weights' offsets, not from a frame
  std::size_t restFrame =
      0;  // the first clip's frame the rest pose was taken from, when not recovered
  std::size_t tiedBones = 0;  // bones the recovery placed by the vertices they share
  // Vertices that carry more than four influences: a second JOINTS/WEIGHTS set, which some
  // viewers ignore (--max-weights 4 writes the four heaviest instead).
  std::size_t verticesOverFourInfluences = 0;
};

}  // namespace inspect
