// quarnel-info [--check] [--json] [--clip FILE.mda]... NAME
//
// Reads a character's files (or one of them) as a game would, checks them, and prints what they
// hold and what is wrong with them. The exit status is 1 when any file breaks
// its format (a build script can stop on it), 2 for a wrong command line.

#include <cstdio>
#include <string>
#include <vector>

#include "CharacterReader.h"
#include "InfoOptions.h"
#include "ModelFacts.h"
#include "OutOfMemory.h"
#include "SummaryJson.h"
#include "SummaryText.h"

namespace {

const char* const kProgram = "quarnel-info";

int RunQuarnelInfo(int argc, char** argv) {
  inspect::InfoOptions options;
  std::string mistake;
  switch (inspect::ReadInfoCommandLine(std::vector<std::string>(argv + 1, argv + argc), options,
                                       mistake)) {
    case CommandLineRequest::kHelp:
      std::fputs(inspect::kInfoUsage, stdout);
      return 0;
    case CommandLineRequest::kVersion:
      std::fputs(VersionLine(kProgram).c_str(), stdout);
      return 0;
    case CommandLineRequest::kMistake:
      return ReportMisuse(kProgram, mistake);
    case CommandLineRequest::kRun:
      break;
  }
  inspect::CharacterFiles files;
  const inspect::GameFilePath meaning =
      options.alone ? inspect::GameFilePath::kAlone : inspect::GameFilePath::kCharacter;
  if (!inspect::FindCharacterFiles(options.name, options.clips, files, mistake, meaning)) {
    return ReportMisuse(kProgram, mistake);
  }
  const inspect::LoadedCharacter loaded = inspect::ReadCharacter(files);
  for (const std::string& unread : inspect::UnreadFiles(loaded)) ReportFailure(kProgram, unread);
  const inspect::ModelFacts facts = inspect::GatherFacts(loaded);
  if (options.json) {
    // Names are bytes from the file; invalid UTF-8 is replaced rather than refused.
    inspect::WriteSummaryJson(loaded, facts, options.check, stdout);
    std::fputc('\n', stdout);
  } else if (options.check) {
    inspect::PrintCheckResult(loaded, stdout);
  } else {
    inspect::PrintSummary(loaded, facts, stdout);
  }
  return inspect::HasFaults(loaded.findings) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return FinishStandardOutput(
      kProgram, RunReportingOutOfMemory(kProgram, [&] { return RunQuarnelInfo(argc, argv); }));
}
