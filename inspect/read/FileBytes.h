// A whole file in memory.
#pragma once

#include <string>
#include <vector>

namespace inspect {

// Reads the file at path into bytes; on failure returns false and says why in reason
// ("No such file or directory", "Is a directory", ...).
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes, std::string& reason);
// The same into a string, for bytes that go on as text (a page, a file packed into one).
bool ReadFileText(const std::string& path, std::string& bytes, std::string& reason);

}  // namespace inspect
