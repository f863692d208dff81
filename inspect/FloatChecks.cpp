/*
 * Reports a fault for a float that is NaN or infinite. The vector form checks its components one
 * by one, so a fault carries the name and byte offset of the exact component.
 */
#include "FloatChecks.h"

#include <cmath>

namespace inspect {

void CheckFinite(float value, uint64_t offset, const std::string& field, FileFindings& findings) {
  if (!std::isfinite(value)) {
    findings.Fault("non-finite", offset, field, FloatText(value), "not a finite number");
  }
}

void CheckFinite(const Float3& value, uint64_t offset, const std::string& field,
                 FileFindings& findings) {
  CheckFinite(value.x, offset, field + " x", findings);
  CheckFinite(value.y, offset + 4, field + " y", findings);
  CheckFinite(value.z, offset + 8, field + " z", findings);
}

}  // namespace inspect
