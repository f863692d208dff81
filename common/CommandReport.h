// How the project's commands end and what they say when they do: the exit statuses, the
// request a command line makes, and the lines for a mistake, a failure and --version. Kept
// apart from CommandLineReader.h, which brings in CLI11: a file that only reports needs none of
// it, and CLI11 costs every file that includes it many seconds to compile.
#pragma once

#include <string>

constexpr int kExitFailure = 1;
constexpr int kExitMisuse = 2;

enum class CommandLineRequest { kRun, kHelp, kVersion, kMistake };

// "PROGRAM: message" and "Try 'PROGRAM --help'." on standard error; answers kExitMisuse.
int ReportMisuse(const std::string& program, const std::string& message);

// "PROGRAM: message" on standard error; answers kExitFailure.
int ReportFailure(const std::string& program, const std::string& message);

// Standard output written in full, or the command failed: a full disk or a closed file behind
// standard output loses what the command printed. Flushes it; when it or any earlier write to
// it failed, says "PROGRAM: standard output: cannot write: REASON" on standard error and
// answers kExitFailure in place of a status of 0. Any other status is answered as it is.
int FinishStandardOutput(const std::string& program, int status);

// "PROGRAM: FILE: cannot read: REASON" on standard error, REASON the system's text for the
// errno value error; answers kExitFailure.
int ReportCannotRead(const std::string& program, const std::string& file, int error);

// The line --version prints: "PROGRAM VERSION" (ProjectVersion()), then what the command is
// when about is given.
std::string VersionLine(const std::string& program, const std::string& about = "");

// An output path that begins with "-" is most likely an option mistyped, and one named "-"
// would not mean standard output here: "" when path may be written, else the mistake.
std::string OutputPathMistake(const std::string& path);
