#include "CommandReport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "ProjectVersion.h"

int ReportMisuse(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), message.c_str(),
               program.c_str());
  return kExitMisuse;
}

int ReportFailure(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  return kExitFailure;
}

namespace {

// The cause of a write to standard output that failed before the last flush: errno still
// holds it unless a later call failed too, so it is taken only when it is a cause a write
// gives (a stale "No such file or directory" from a later lookup would mislead).
int EarlierWriteCause(int saved) {
  switch (saved) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
    case EPIPE:
    case EBADF:
    case ENXIO:
    case EIO:
      return saved;
    default:
      return EIO;
  }
}

}  // namespace

int FinishStandardOutput(const std::string& program, int status) {
  const int saved = errno;
  // std::cout writes through stdout's buffer (synchronised with C's streams): its flush is
  // stdout's, and the first one to fail says why.
  errno = 0;
  const bool coutFlushed = !std::cout.flush().fail();
  int cause = coutFlushed ? 0 : errno;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if (cause == 0 && !flushed) cause = errno;
  if (coutFlushed && flushed && !std::ferror(stdout)) return status;
  const char* reason = std::strerror(cause != 0 ? cause : EarlierWriteCause(saved));
  std::fprintf(stderr, "%s: standard output: cannot write: %s\n", program.c_str(), reason);
  return status == 0 ? kExitFailure : status;
}

int ReportCannotRead(const std::string& program, const std::string& file, int error) {
  return ReportFailure(program, file + ": cannot read: " + std::strerror(error != 0 ? error : EIO));
}

std::string VersionLine(const std::string& program, const std::string& about) {
  std::string line = program + " " + ProjectVersion();
  if (!about.empty()) line += " (" + about + ")";
  return line + "\n";
}

std::string OutputPathMistake(const std::string& path) {
  if (path.empty() || path[0] != '-') return "";
  return "will not write \"" + path +
         "\": a path beginning with \"-\" is taken for an option; write ./" + path +
         " for a file of that name";
}
