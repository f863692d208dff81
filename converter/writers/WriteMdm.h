// The mesh file: per surface its triangles and vertices, and the vertices' bone weights.
#pragma once

#include "core/Converter.h"

// Writes baseName + ".mdm". Returns false, after printing why, when the file cannot be
// written; an existing file of that name is then left as it was.
bool WriteMdm(const Converter& converter);
