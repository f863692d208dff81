// What a scene holds that the game's files cannot carry, found and measured at import so that
// brantwick can say what an export loses and by how much: bone scale that changes during the
// clip (the game's poses hold a rotation and a position), shape keys (the game's mesh holds one
// shape) and a clip that moves nothing (it exports as a still pose).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <assimp/anim.h>

#include "Geometry.h"
#include "HostTime.h"
#include "MemoryNode.h"

// A vertex as the export places it: its world position at bind time (time 0) and the nodes
// that carry it with their weights (a rigid mesh's vertex: its own node, weight 1).
struct CarriedPoint {
  Point3 atBind;
  std::vector<std::pair<MemoryNode*, float>> weights;
};

// Whether every channel of the clip holds its node still: each kind of key the same all through.
bool ClipMovesNoNode(const aiAnimation& clip);

// The notice for nodes that carry vertices and whose world scale differs, at some frame of the
// range, from their scale at bind time: which they are, and how far the largest difference puts
// a vertex from where the scene shows it, in scene units and as a share of the model's size
// (the diagonal of its bounds at bind time). "" when no such node carries a vertex.
std::string ScaleMotionNotice(const std::vector<CarriedPoint>& points, TimeInterval range,
                              int ticksPerFrame);

// The notice for meshes with shape keys, by their nodes' names; "" for none.
std::string ShapeKeysNotice(const std::vector<std::string>& meshes);

// The notice for a clip that moves no node.
std::string StillClipNotice(const std::string& clip);
