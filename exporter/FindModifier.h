// The topmost modifier of a class in a node's pipeline.
#pragma once

#include "SceneInterfaces.h"

Modifier* FindModifier(SceneNode* node, ClassId classId);
