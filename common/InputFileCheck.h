// Whether an input file can be read, asked of the system before a library reads it: a reader
// that only says "cannot open" would make a file that may not be read, or a folder, look like
// one that is missing.
#pragma once

#include <string>

// 0 when path opens for reading and is no folder; else the errno value that says why not
// (ENOENT, EACCES, EISDIR for a folder).
int InputReadError(const std::string& path);
