// The kinds of finding are a closed list that docs/inspect.md lists exactly, each in the table
// of its severity: scripts and the viewer's tests compare findings by these names.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "FindingKind.h"

namespace inspect {
namespace {

// The kinds in the table that follows heading, as "| `kind` | ..." rows up to the first blank
// line after the table.
std::map<std::string, Severity> KindsUnder(const std::string& page, const std::string& heading,
                                           Severity severity) {
  std::map<std::string, Severity> kinds;
  std::istringstream lines(page.substr(page.find(heading)));
  std::string line;
  bool inTable = false;
  while (std::getline(lines, line)) {
    if (line.rfind("| `", 0) == 0) {
      inTable = true;
      kinds[line.substr(3, line.find('`', 3) - 3)] = severity;
    } else if (inTable && line.empty()) {
      break;
    }
  }
  return kinds;
}

TEST(FindingKind, TheDocsListEveryKindWithItsSeverityAndNoOther) {
  std::ifstream in(QUARNEL_SOURCE_DIR "/docs/inspect.md");
  ASSERT_TRUE(in) << "cannot read docs/inspect.md";
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<std::string, Severity> documented = KindsUnder(page, "### Faults", Severity::kFault);
  for (const auto& warning : KindsUnder(page, "### Warnings", Severity::kWarning)) {
    documented.insert(warning);
  }
  std::map<std::string, Severity> listed;
  for (std::size_t k = 0; k < kFindingKindCount; ++k) {
    const FindingKind kind = static_cast<FindingKind>(k);
    const bool once = listed.emplace(KindName(kind), SeverityOf(kind)).second;
    EXPECT_TRUE(once) << KindName(kind) << " twice";
  }
  EXPECT_EQ(listed, documented);
}

}  // namespace
}  // namespace inspect
