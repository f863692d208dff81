// quarnel-info --json: the same facts and findings as one JSON document for scripts.
#pragma once

#include <cstdio>

#include <nlohmann/json.hpp>

#include "LoadedCharacter.h"
#include "ModelFacts.h"

namespace inspect {

// With findingsOnly (--check --json) the document holds the findings and their counts only.
// Written to out as it is made, record by record: the document of a skeleton of millions of
// bones never stands whole in memory. No newline follows it.
void WriteSummaryJson(const LoadedCharacter& character, const ModelFacts& facts, bool findingsOnly,
                      std::FILE* out);

// The same document, read back: for code that looks into it rather than prints it.
nlohmann::ordered_json SummaryJson(const LoadedCharacter& character, const ModelFacts& facts,
                                   bool findingsOnly);

}  // namespace inspect
