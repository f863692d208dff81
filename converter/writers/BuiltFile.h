// Hands a writer's finished buffer to the output file.
#pragma once

#include <string>

#include "writers/ByteBuffer.h"

// Writes the buffer to path when every block of it was filled exactly; otherwise the writer's
// layout and its fields disagree, and rather than put out a file that looks valid but is not,
// it prints "Cannot write <path>: ..." and leaves path as it was. Returns whether it wrote.
bool WriteBuiltFile(const std::string& path, const ByteBuffer& buffer, bool filled);
