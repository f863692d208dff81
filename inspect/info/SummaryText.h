// quarnel-info's text: what the files hold, for a person to scan, and the findings.
#pragma once

#include <cstdio>
#include <vector>

#include "LoadedCharacter.h"
#include "ModelFacts.h"

namespace inspect {

// One line per file (size and what its header counts), then the bone tree, the surfaces, the
// weights, and for each clip its frames, the root's travel and the bounds, as far as the files
// could be read.
void PrintSummary(const LoadedCharacter& character, const ModelFacts& facts, std::FILE* out);

// What --check prints: a line for each clip whose placement check covered a sample of its
// frames only, then the findings (DescribeFindingsForReading).
void PrintCheckResult(const LoadedCharacter& character, std::FILE* out);

}  // namespace inspect
