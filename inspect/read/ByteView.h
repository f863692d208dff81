// Little-endian reads from bytes held elsewhere. Every read is checked against the size, so a
// reader built on it cannot step outside the file whatever the file's offsets and counts say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "read/GameRecords.h"

namespace inspect {

class ByteView {
 public:
  ByteView(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

  uint64_t size() const { return size_; }

  // True when count bytes starting at offset lie inside the view (no overflow on huge values).
  bool Holds(uint64_t offset, uint64_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }

  // Each returns false, leaving value untouched, when the field would leave the view.
  bool ReadUint32(uint64_t offset, uint32_t& value) const {
    if (!Holds(offset, 4)) {
      return false;
    }
    const unsigned char* b = data_ + offset;
    value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
  }

  bool ReadInt32(uint64_t offset, int32_t& value) const {
    uint32_t bits = 0;
    if (!ReadUint32(offset, bits)) {
      return false;
    }
    value = static_cast<int32_t>(bits);
    return true;
  }

  bool ReadFloat(uint64_t offset, float& value) const {
    uint32_t bits = 0;
    if (!ReadUint32(offset, bits)) {
      return false;
    }
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }

  bool ReadFloat3(uint64_t offset, Float3& value) const {
    return ReadFloat(offset, value.x) && ReadFloat(offset + 4, value.y) &&
           ReadFloat(offset + 8, value.z);
  }

  // The position of the first zero byte at or after offset, or false when none is in the view.
  bool FindZero(uint64_t offset, uint64_t& position) const {
    if (offset >= size_) {
      return false;
    }
    const void* zero = std::memchr(data_ + offset, 0, size_ - offset);
    if (zero == nullptr) {
      return false;
    }
    position = static_cast<uint64_t>(static_cast<const unsigned char*>(zero) - data_);
    return true;
  }

  const unsigned char* data() const { return data_; }

 private:
  const unsigned char* data_;
  uint64_t size_;
};

}  // namespace inspect
