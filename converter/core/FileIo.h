// The converter's formatting and file helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/PrefaultedBytes.h"

// printf-style formatting into a string. The result is never cut, whatever its length.
std::string FormatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// fopen with the given mode; nullptr when the file cannot be opened.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Writes the bytes as one block; true when all of them were written.
bool WriteBytes(std::FILE* file, const void* bytes, std::size_t count);

// Closes the file; true when the close (and the flush before it) succeeded.
bool CloseFile(std::FILE* file);

// A whole file read into memory with one read, into one buffer whose pages are in place before
// the read fills them. bytes is null when the file could not be opened or read, or is empty.
struct FileContents {
  PrefaultedBytes bytes;
  std::uint64_t size = 0;
  // Set when the file exists but does not fit in memory: the caller reports it instead of
  // treating the file as missing.
  bool tooLarge = false;
  // The errno value that says why the file could not be opened or read (EISDIR for a
  // folder); 0 when it was read, or is empty.
  int error = 0;
};

FileContents ReadWholeFile(const std::string& path);
