// Writes a finished output file so that its final name only ever holds a complete file, and
// whatever stands at that name (a link, a device) is not harmed: see common/SafeOutputFile.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Writes the bytes to path. On any failure it prints "Cannot write <path>: <reason>\n" on
// standard output, leaves whatever was at path as it was, and returns false.
bool WriteOutputFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool WriteOutputFile(const std::string& path, const unsigned char* bytes, std::size_t size);

// Prints the failure message for path with the system's text for error, and returns false so
// that callers can return its result directly.
bool ReportCannotWrite(const std::string& path, int error);
