// Helpers for tests that write output files: a scratch directory and little-endian readers
// for the bytes that come back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace writer_testing {

using Bytes = std::vector<unsigned char>;

// A fresh directory per test, removed with its contents at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quarnel-writer-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a scratch directory";
    }
    root = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  std::string Path(const std::string& name) const { return (root / name).string(); }

  // Every name in the directory, to check that nothing but the expected files is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path root;
};

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline uint32_t ReadUint32(const Bytes& bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) {
    ADD_FAILURE() << "read past the end at offset " << offset;
    return 0;
  }
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

inline int32_t ReadInt32(const Bytes& bytes, std::size_t offset) {
  return static_cast<int32_t>(ReadUint32(bytes, offset));
}

inline float ReadFloat(const Bytes& bytes, std::size_t offset) {
  const uint32_t bits = ReadUint32(bytes, offset);
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline std::vector<int32_t> ReadInts(const Bytes& bytes, std::size_t offset, int count) {
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(ReadInt32(bytes, offset + 4 * static_cast<std::size_t>(i)));
  }
  return values;
}

inline std::vector<float> ReadFloats(const Bytes& bytes, std::size_t offset, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) {
    values.push_back(ReadFloat(bytes, offset + 4 * static_cast<std::size_t>(i)));
  }
  return values;
}

}  // namespace writer_testing
