// A scene file read with assimp into the in-memory scene, as the modelling host would show
// it to a plug-in: the file's node tree and names, every scene Z-up, meshes in the host's own
// model with skins, the bind pose at time 0 and the chosen animation from frame 1 on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MemoryScene.h"
#include "Uncarried.h"

// Said of a clip paced on its keys, in --list and in the export's notice.
constexpr const char* kPacedOnKeys = "paced so that sample k at that rate takes key k";

// What a person picks an export's options by (brantwick --list).
struct ClipSummary {
  std::string name;
  double seconds = 0.0;
  int frameRate = 30;
  bool frameRateFromKeys = false;  // the file gives none; the keys lie on this one's frames
  bool pacedOnKeys = false;        // sampled at that rate, sample k takes key k (ClipClock.h)
  int lastFrame =
      0;  // the range's end at that rate (it starts at frame 1); -1: too long for the host
  unsigned channels = 0;
  bool movesNoNode = false;  // every channel holds its node still: a still pose
};

struct SkinnedMeshSummary {
  std::string name;  // the mesh node's
  std::size_t vertices = 0;
  std::size_t triangles = 0;
  std::size_t bones = 0;
  std::size_t largestInfluenceCount = 0;  // the most bones any one vertex has
};

// A top node whose transform at time 0 scales its axes (Blender's FBX scales its top objects
// 100, its unit being the centimetre).
struct TopNodeScale {
  std::string name;
  Point3 scale;  // each axis's length
};

struct ImportedScene {
  std::unique_ptr<MemoryScene> scene;
  std::vector<MemoryNode*> nodes;  // every node, in walk order
  int frameRate = 30;              // frames per second the scene plays at
  std::vector<std::string> animationNames;
  int animationIndex = -1;  // the clip played from frame 1; -1 for none
  // What the import had to assume, one sentence each (for example an unknown clock).
  std::vector<std::string> assumptions;
  // What the game's files cannot carry of the scene and the clip, one sentence each with its size.
  std::vector<std::string> losses;
  std::string upAxis;  // the file's up axis with its sign, "+Y" for most
  std::vector<ClipSummary> clips;
  std::vector<SkinnedMeshSummary> skinnedMeshes;
  std::vector<std::string> bonesWithoutNodes;
  // The file's unit in centimetres as it states it (FBX's UnitScaleFactor); 0 when it states none.
  double unitInCentimetres = 0.0;
  std::vector<TopNodeScale> scaledTopNodes;

  // Every vertex of the scene's meshes with the nodes that carry it, for ScaleMotionNotice.
  std::vector<CarriedPoint> carried;

  // The nodes of that name, in walk order.
  std::vector<MemoryNode*> NodesNamed(const std::string& name) const;
  // The notice for bones whose scale changes during the clip (Uncarried.h), measured at every
  // frame of the scene's range; worked out only when asked, as an export asks, for a long clip
  // takes long to measure. "" without a clip or such a bone.
  std::string ScaleMotionNotice() const;
};

struct ImportResult {
  std::unique_ptr<ImportedScene> imported;
  std::string error;  // names the file; empty on success
};

// animation: a clip's name, or its index in the file; empty for the first clip.
ImportResult ImportScene(const std::string& path, const std::string& animation);
