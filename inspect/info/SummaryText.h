// quarnel-info's text: what the files hold, for a person to scan, and the findings.
#pragma once

#include <cstdio>
#include <vector>

#include "Character.h"
#include "ModelFacts.h"

namespace inspect {

// One line per file (size and what its header counts), then the bone tree, the surfaces, the
// weights, and for each clip its frames, the root's travel and the bounds, as far as the files
// could be read.
void PrintSummary(const LoadedCharacter& character, const ModelFacts& facts, std::FILE* out);

// What --check prints: a line for each clip whose placement check covered a sample of its
// frames only, then the findings.
void PrintCheckResult(const LoadedCharacter& character, std::FILE* out);

// One line per finding; past kMaxFindingsPerKind of one kind, a line saying how many more
// (counting those the findings did not keep).
void PrintFindings(const Findings& findings, std::FILE* out);

// A damaged model can carry a finding per vertex; a person needs the first few of each kind
// (the JSON output carries all that were kept).
constexpr uint64_t kMaxFindingsPerKind = 20;

}  // namespace inspect
