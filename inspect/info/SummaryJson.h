// quarnel-info --json: the same facts and findings as one JSON document for scripts.
#pragma once

#include <nlohmann/json.hpp>

#include "LoadedCharacter.h"
#include "ModelFacts.h"

namespace inspect {

// With findingsOnly (--check --json) the document holds the findings and their counts only.
nlohmann::ordered_json SummaryJson(const LoadedCharacter& character, const ModelFacts& facts,
                                   bool findingsOnly);

}  // namespace inspect
