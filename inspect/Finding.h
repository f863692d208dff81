// What the readers and checks find wrong with a game file: a closed set of kinds, each a fault
// (the file breaks its format) or a warning (the file is valid, but a person should know).
//
// The library never prints; the commands turn findings into lines with DescribeFinding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inspect {

enum class Severity { Fault, Warning };

// Fields left empty are not shown: a finding about a whole file has no field, a missing file
// no offset.
struct Finding {
  Severity severity = Severity::Fault;
  std::string kind;     // stable name, e.g. "signature", listed in docs/inspect.md
  std::string file;     // the path as given
  bool hasOffset = false;
  uint64_t offset = 0;  // byte offset of the field in the file
  std::string field;    // e.g. "numSurfaces", "surface 2 ofsVertices"
  std::string value;    // the value found, as text
  std::string problem;  // what is wrong with it, e.g. "expected 36"
};

// "FILE: byte OFFSET: FIELD = VALUE: PROBLEM", with "warning: " in front of a warning.
std::string DescribeFinding(const Finding& finding);

// One finding a line.
std::string DescribeFindings(const std::vector<Finding>& findings);

bool HasFaults(const std::vector<Finding>& findings);

// Collects the findings about one file, so that each call names only what differs.
class FileFindings {
 public:
  FileFindings(std::string file, std::vector<Finding>& out) : file_(std::move(file)), out_(out) {}

  void Fault(const std::string& kind, uint64_t offset, const std::string& field,
             const std::string& value, const std::string& problem);
  void Warning(const std::string& kind, uint64_t offset, const std::string& field,
               const std::string& value, const std::string& problem);
  // About the whole file: no offset, no field.
  void FileFault(const std::string& kind, const std::string& problem);

  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::vector<Finding>& out_;
};

// Values as the messages show them: integers in decimal, floats with every digit that matters.
std::string IntText(int64_t value);
std::string FloatText(float value);
std::string HexText(uint32_t value);

}  // namespace inspect
