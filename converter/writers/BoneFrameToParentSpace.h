// A bone's pose in one frame, relative to its parent's pose in the same frame.
#pragma once

#include "core/Converter.h"
#include "writers/QuaternionFromMatrix.h"

struct ParentSpacePose {
  Quaternion rotation;
  Vec3 position;
};

// The pose of bone boneIndex in frame frameIndex, in its parent's axes and relative to the
// parent's position; the pose as it stands for a bone without parent. The parent is the
// load-time one, kept in the output files or not.
ParentSpacePose BoneFrameToParentSpace(const Converter& converter, int frameIndex, int boneIndex);
