// The .mda reader: the clip's frames, each with every bone's pose, the root movement and the
// bounds, from the file's bytes. It reads as SkeletonReader.h says every reader does.
#pragma once

#include <cstddef>
#include <string>

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

bool ReadAnimation(const unsigned char* bytes, std::size_t size, const std::string& fileName,
                   Animation& animation, Findings& findings);

}  // namespace inspect
