// The skin sources of one mesh node, obtained from its modifiers in order of preference
// and released in the reverse order.
#pragma once

#include "SkinInterfaces.h"

struct SkinSources {
  Modifier* skinModifier = nullptr;
  ModifierInterface* skinObtained = nullptr;  // what the skin modifier handed out
  SkinInterface* skin = nullptr;
  SkinContext* skinContext = nullptr;

  Modifier* rigidModifier = nullptr;
  ModifierInterface* rigidObtained = nullptr;
  RigidSkinInterface* rigidSkin = nullptr;
  RigidSkinContext* rigidContext = nullptr;
};

// The skin modifier's context for the node when it has one, else the rigid-vertex skin
// modifier's context (its vertices then made rigid), else neither.
SkinSources ObtainSkinSources(SceneNode* node);

// The rigid-vertex context, then the rigid-vertex interface, then the skin interface, each
// only when it was obtained.
void ReleaseSkinSources(SkinSources* sources);
