// Every float of the three files must be finite: a NaN or an infinity poisons whatever the game
// computes from it.
#pragma once

#include <cstdint>
#include <string>

#include "Finding.h"
#include "GameFiles.h"

namespace inspect {

void CheckFinite(float value, uint64_t offset, const std::string& field, FileFindings& findings);
// x, y and z at offset, offset + 4, offset + 8.
void CheckFinite(const Float3& value, uint64_t offset, const std::string& field,
                 FileFindings& findings);

}  // namespace inspect
