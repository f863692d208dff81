// What the readers and checks find wrong with a game file: a finding of one of a closed set of
// kinds (FindingKind.h), each a fault (the file breaks its format) or a warning (the file is
// valid, but a person should know).
//
// The library never prints; the commands turn findings into lines with DescribeFinding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FindingKind.h"

namespace inspect {

// Fields left empty are not shown: a finding about a whole file has no field, a missing file
// no offset.
struct Finding {
  Severity severity = Severity::kFault;
  FindingKind kind = FindingKind::kOpen;  // its name (KindName) is what scripts compare
  std::string file;                       // the path as given
  bool hasOffset = false;
  uint64_t offset = 0;  // byte offset of the field in the file
  std::string field;    // e.g. "numSurfaces", "surface 2 ofsVertices"
  std::string value;    // the value found, as text
  std::string problem;  // what is wrong with it, e.g. "expected 36"
};

// "FILE: byte OFFSET: FIELD = VALUE: PROBLEM", with "warning: " in front of a warning.
std::string DescribeFinding(const Finding& finding);

// Past this many findings of one kind, further ones are counted, not kept: a damaged file can
// carry a finding per vertex or per frame, each some hundreds of bytes, and a person or a
// script learns nothing from the millionth that the thousandth did not say.
constexpr uint64_t kKeptFindingsPerKind = 1000;

// Every fault and warning found in a model: the first kKeptFindingsPerKind of each kind in
// full, in the order they were found, and how many more of each kind there were.
class Findings {
 public:
  // keptPerKind: a fuzz target keeps fewer, so that each input stays quick.
  explicit Findings(uint64_t keptPerKind = kKeptFindingsPerKind) : keptPerKind_(keptPerKind) {}

  void Add(Finding finding);
  // Whether a finding of kind would be kept. One that would not can be counted with Count,
  // without the text Add needs.
  bool Keeps(FindingKind kind) const;
  void Count(Severity severity, FindingKind kind, const std::string& file);

  // The kept findings.
  std::vector<Finding>::const_iterator begin() const { return kept_.begin(); }
  std::vector<Finding>::const_iterator end() const { return kept_.end(); }
  std::size_t size() const { return kept_.size(); }
  bool empty() const { return kept_.empty(); }
  const Finding& operator[](std::size_t index) const { return kept_[index]; }

  // Counted beyond the kept ones, by kind name (in the order of the names).
  const std::map<std::string, uint64_t>& notKept() const { return notKept_; }
  // All faults and all warnings, kept or not.
  uint64_t faultCount() const { return faults_; }
  uint64_t warningCount() const { return warnings_; }
  // Whether file has a fault, kept or not.
  bool HasFaultsIn(const std::string& file) const { return filesWithFaults_.count(file) > 0; }

 private:
  uint64_t keptPerKind_;
  std::vector<Finding> kept_;
  std::array<uint64_t, kFindingKindCount> keptOfKind_{};
  std::map<std::string, uint64_t> notKept_;
  uint64_t faults_ = 0;
  uint64_t warnings_ = 0;
  std::set<std::string> filesWithFaults_;
};

// One kept finding a line.
std::string DescribeFindings(const Findings& findings);

// A damaged model can carry a finding per vertex; a person needs the first few of each kind
// (quarnel-info's JSON carries all that were kept).
constexpr uint64_t kMaxFindingsPerKind = 20;

// What the commands print for a person: one line per finding, the first kMaxFindingsPerKind of
// each kind, then for each kind that had more a line saying how many more (counting those the
// findings did not keep). Every line ends in a newline.
std::string DescribeFindingsForReading(const Findings& findings);

bool HasFaults(const Findings& findings);

// Collects the findings about one file, so that each call names only what differs.
class FileFindings {
 public:
  FileFindings(std::string file, Findings& out) : file_(std::move(file)), out_(out) {}

  void Fault(FindingKind kind, uint64_t offset, const std::string& field, const std::string& value,
             const std::string& problem);
  void Warning(FindingKind kind, uint64_t offset, const std::string& field,
               const std::string& value, const std::string& problem);
  // About the whole file: no offset, no field.
  void FileFault(FindingKind kind, const std::string& problem);
  // As Findings::Keeps and Findings::Count: a check that can find one fault per value asks
  // first, and makes the text only for a finding that is kept.
  bool Keeps(FindingKind kind) const { return out_.Keeps(kind); }
  void CountFault(FindingKind kind) { out_.Count(Severity::kFault, kind, file_); }

  const std::string& file() const { return file_; }

 private:
  std::string file_;
  Findings& out_;
};

// Values as the messages show them: integers in decimal, floats with every digit that matters.
std::string IntText(int64_t value);
std::string FloatText(float value);
std::string HexText(uint32_t value);
// A limit as the source writes it: the fewest digits that read back as the same float ("0.02"
// for 0.02f, which FloatText shows as 0.0199999996), so that a message states the limit the
// check uses without typing it again.
std::string LimitText(float value);

}  // namespace inspect
