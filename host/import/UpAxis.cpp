#include "UpAxis.h"

#include <cstdint>

namespace {

bool ReadAxisValue(const aiMetadata* metadata, const char* key, int* value) {
  std::int32_t stored = 0;
  if (metadata == nullptr || !metadata->Get(key, stored)) return false;
  *value = stored;
  return true;
}

}  // namespace

UpAxis FindUpAxis(const aiScene& scene) {
  UpAxis up;
  int axis = 1;
  int sign = 1;
  if (ReadAxisValue(scene.mMetaData, "UpAxis", &axis) && axis >= 0 && axis <= 2) up.axis = axis;
  if (ReadAxisValue(scene.mMetaData, "UpAxisSign", &sign) && (sign == 1 || sign == -1))
    up.sign = sign;
  return up;
}

// Each turn is a rotation (no mirror), so faces keep their winding.
Affine TurnToZUp(const UpAxis& up) {
  Affine turn;
  double s = up.sign;
  if (up.axis == 1) {  // Y up: Y becomes Z, Z becomes -Y
    turn.rows[1] = {0.0, 0.0, s};
    turn.rows[2] = {0.0, -s, 0.0};
  } else if (up.axis == 0) {  // X up: X becomes Z, Z becomes -X
    turn.rows[0] = {0.0, 0.0, s};
    turn.rows[2] = {-s, 0.0, 0.0};
  } else if (up.sign < 0) {  // Z down: half a turn about X
    turn.rows[1] = {0.0, -1.0, 0.0};
    turn.rows[2] = {0.0, 0.0, -1.0};
  }
  return turn;
}
