// The .mds reader: the skeleton's bones, each with its parent and name, from the file's bytes.
//
// Every reader (SkeletonReader.h, MeshReader.h, AnimationReader.h) follows the layout its format
// page gives and reports every departure from it as a fault naming the file, byte offset, field
// and value. It fills its record and returns true when the layout could be followed to the end
// of the data; otherwise it returns false and leaves the record empty. It never reads outside
// the bytes it is given, and a count the size of the bytes cannot back is refused before
// anything is allocated for it.
//
// The readers check the layout only; the values (indices, floats, the agreement of the three
// files) are checked afterwards by CheckCharacter (check/CharacterChecks.h).
#pragma once

#include <cstddef>
#include <string>

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

bool ReadSkeleton(const unsigned char* bytes, std::size_t size, const std::string& fileName,
                  Skeleton& skeleton, Findings& findings);

}  // namespace inspect
