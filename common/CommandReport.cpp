#include "CommandReport.h"

#include <cstdio>

#include "ProjectVersion.h"

int ReportMisuse(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), message.c_str(), program.c_str());
  return kExitMisuse;
}

int ReportFailure(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  return kExitFailure;
}

std::string VersionLine(const std::string& program, const std::string& about) {
  std::string line = program + " " + ProjectVersion();
  if (!about.empty()) line += " (" + about + ")";
  return line + "\n";
}

std::string OutputPathMistake(const std::string& path) {
  if (path.empty() || path[0] != '-') return "";
  return "will not write \"" + path + "\": a path beginning with \"-\" is taken for an option; write ./" + path +
         " for a file of that name";
}
