// A character rig of any size built in the host's in-memory scene: bones in chains of six
// that branch off earlier bones (a spine with limbs, limbs with fingers), each swaying about its
// own axis over time, and a skinned mesh whose vertices sit around each bone at the bind time
// (time 0), weighted to that bone and its parent as a real skin blends across a joint.
// Deterministic for a given size.
#pragma once

#include "MemoryScene.h"

struct RigSize {
  int bones = 200;
  int verticesPerBone = 12;
};

// Adds the rig to an empty scene; the animation range is left to the caller.
void BuildRiggedScene(MemoryScene* scene, const RigSize& size);
