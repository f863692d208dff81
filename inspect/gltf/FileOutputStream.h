// A std::ostream that writes straight into a C stream, so that a library writing to an ostream
// (tinygltf's .glb writer) puts its bytes into the output file as it goes, with no copy of the
// whole file held in memory.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace inspect {

class FileStreamBuffer : public std::streambuf {
 public:
  explicit FileStreamBuffer(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return std::fwrite(&byte, 1, 1, file_) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    return static_cast<std::streamsize>(
        std::fwrite(bytes, 1, static_cast<std::size_t>(count), file_));
  }

 private:
  std::FILE* file_;
};

class FileOutputStream : public std::ostream {
 public:
  explicit FileOutputStream(std::FILE* file) : std::ostream(nullptr), buffer_(file) {
    rdbuf(&buffer_);
  }

 private:
  FileStreamBuffer buffer_;
};

}  // namespace inspect
