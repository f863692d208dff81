// The .mdm reader: the mesh's surfaces with their triangles, vertices and weights, from the
// file's bytes. It reads as SkeletonReader.h says every reader does.
#pragma once

#include <cstddef>
#include <string>

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

bool ReadMesh(const unsigned char* bytes, std::size_t size, const std::string& fileName, Mesh& mesh,
              Findings& findings);

}  // namespace inspect
