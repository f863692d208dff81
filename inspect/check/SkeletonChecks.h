// The .mds values: every parent is -1 or another bone, and following parents ends.
#pragma once

#include "Finding.h"
#include "read/GameRecords.h"

namespace inspect {

void CheckSkeleton(const Skeleton& skeleton, FileFindings& findings);

}  // namespace inspect
