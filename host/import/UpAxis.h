// The turn that presents a scene Z-up, as the modelling host shows every scene. A file says
// which axis is up in its metadata ("UpAxis", "UpAxisSign"); without it the file is taken as
// Y-up, the convention assimp hands every other format over in.
#pragma once

#include <string>

#include <assimp/scene.h>

#include "Affine.h"

struct UpAxis {
  int axis = 1;  // 0 X, 1 Y, 2 Z
  int sign = 1;  // 1 or -1
};

UpAxis FindUpAxis(const aiScene& scene);
// The rotation that takes the up direction to +Z; the identity for a Z-up file.
Affine TurnToZUp(const UpAxis& up);
