// Writes a finished output file so that its final name only ever holds a complete file, and
// whatever stands at that name (a link, a device) is not harmed: see common/SafeOutputFile.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes the bytes to path. On any failure it prints "Cannot write <path>: <reason>\n" on
// standard output, leaves whatever was at path as it was, and returns false. While an
// OutputSet gathers, the file is only finished under its temporary name and goes into place
// with the rest of the set.
bool WriteOutputFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool WriteOutputFile(const std::string& path, const unsigned char* bytes, std::size_t size);

// Prints the failure message for path with the system's text for error, and returns false so
// that callers can return its result directly.
bool ReportCannotWrite(const std::string& path, int error);

// The files of one run, put in place together: a character is a set, and a game that loads a
// new skeleton beside an old mesh breaks. Files written while an OutputSet stands are held
// back; Commit moves them all into place, or on a failure none (what stood there stays whole).
// One set at a time.
class OutputSet {
 public:
  OutputSet();
  ~OutputSet();  // discards what was not committed
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;

  // False, after printing "Cannot write <path>: <reason>", when a file could not go into place.
  bool Commit();
};
