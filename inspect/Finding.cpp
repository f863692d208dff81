#include "Finding.h"

#include <cinttypes>
#include <cstdio>

namespace inspect {

std::string DescribeFinding(const Finding& finding) {
  std::string text = finding.severity == Severity::Warning ? "warning: " : "";
  text += finding.file;
  if (finding.hasOffset) {
    text += ": byte " + std::to_string(finding.offset);
  }
  if (!finding.field.empty()) {
    text += ": " + finding.field;
    if (!finding.value.empty()) {
      text += " = " + finding.value;
    }
  }
  return text + ": " + finding.problem;
}

std::string DescribeFindings(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) {
    text += DescribeFinding(finding) + "\n";
  }
  return text;
}

bool HasFaults(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    if (finding.severity == Severity::Fault) {
      return true;
    }
  }
  return false;
}

void FileFindings::Fault(const std::string& kind, uint64_t offset, const std::string& field,
                         const std::string& value, const std::string& problem) {
  out_.push_back({Severity::Fault, kind, file_, true, offset, field, value, problem});
}

void FileFindings::Warning(const std::string& kind, uint64_t offset, const std::string& field,
                           const std::string& value, const std::string& problem) {
  out_.push_back({Severity::Warning, kind, file_, true, offset, field, value, problem});
}

void FileFindings::FileFault(const std::string& kind, const std::string& problem) {
  out_.push_back({Severity::Fault, kind, file_, false, 0, "", "", problem});
}

std::string IntText(int64_t value) { return std::to_string(value); }

std::string FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string HexText(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08" PRIX32, value);
  return text;
}

}  // namespace inspect
