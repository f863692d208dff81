// The animation file: per frame the kept bones' parent-relative poses, the root movement and
// the bounds of the skinned mesh.
#pragma once

#include "core/Converter.h"

// Writes baseName + ".mda". Returns false, after printing why, when the file cannot be
// written; an existing file of that name is then left as it was.
bool WriteMda(const Converter& converter);
