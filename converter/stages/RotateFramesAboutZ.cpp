#include "stages/RotateFramesAboutZ.h"

namespace {

// +90 degrees about Z. The new x is the old y negated, so a zero y gives -0.
void RotateQuarterTurnAboutZ(Vec3& v) {
  const Vec3 turned{-v.y, v.x, v.z};
  v = turned;
}

}  // namespace

void RotateFramesAboutZ(Converter& converter) {
  for (const auto& frame : converter.frames) {
    for (const auto& boneFrame : frame->boneFrames) {
      RotateQuarterTurnAboutZ(boneFrame->offset);
      RotateQuarterTurnAboutZ(boneFrame->xAxis);
      RotateQuarterTurnAboutZ(boneFrame->yAxis);
      RotateQuarterTurnAboutZ(boneFrame->zAxis);
    }
  }
}
