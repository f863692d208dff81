// A file's little-endian bytes, built in one buffer of the file's final size and filled block
// by block through cursors, each over the bytes of one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/VectorMath.h"

// Stores fields one after another into its own range of the buffer, with no padding. A field
// that would not fit is dropped and remembered, so a layout that disagrees with what is
// written can never reach past the block or leave a byte of it unwritten unnoticed.
class ByteCursor {
 public:
  ByteCursor(unsigned char* first, unsigned char* last) : next_(first), last_(last) {}

  void PutUint32(uint32_t value) {
    if (last_ - next_ < 4) {
      overflowed_ = true;
      return;
    }
    next_[0] = static_cast<unsigned char>(value);
    next_[1] = static_cast<unsigned char>(value >> 8);
    next_[2] = static_cast<unsigned char>(value >> 16);
    next_[3] = static_cast<unsigned char>(value >> 24);
    next_ += 4;
  }

  // Two's complement, as the bit pattern of the same width.
  void PutInt32(int32_t value) { PutUint32(static_cast<uint32_t>(value)); }

  // IEEE 754 single precision, bit for bit (a -0 or a NaN payload is kept).
  void PutFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutUint32(bits);
  }

  void PutVec3(const Vec3& value) {
    PutFloat(value.x);
    PutFloat(value.y);
    PutFloat(value.z);
  }

  void PutBytes(const void* data, std::size_t count) {
    if (static_cast<std::size_t>(last_ - next_) < count) {
      overflowed_ = true;
      return;
    }
    std::memcpy(next_, data, count);
    next_ += count;
  }

  // Every byte of the block written, and nothing dropped.
  bool Filled() const { return !overflowed_ && next_ == last_; }

 private:
  unsigned char* next_;
  unsigned char* last_;
  bool overflowed_ = false;
};

class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t size) : bytes_(size) {}

  // A cursor over bytes [first, last) of the buffer, held to the buffer's end.
  ByteCursor Block(std::size_t first, std::size_t last) {
    const std::size_t end = bytes_.size();
    first = first < end ? first : end;
    last = last < first ? first : (last < end ? last : end);
    return ByteCursor(bytes_.data() + first, bytes_.data() + last);
  }

  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};
