// Little-endian bytes built up in memory, field by field, with no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/VectorMath.h"

class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t expectedSize) { bytes.reserve(expectedSize); }

  void AppendUint32(uint32_t value) {
    const unsigned char littleEndian[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    bytes.insert(bytes.end(), littleEndian, littleEndian + 4);
  }

  // Two's complement, as the bit pattern of the same width.
  void AppendInt32(int32_t value) { AppendUint32(static_cast<uint32_t>(value)); }

  // IEEE 754 single precision, bit for bit (a -0 or a NaN payload is kept).
  void AppendFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    AppendUint32(bits);
  }

  void AppendVec3(const Vec3& value) {
    AppendFloat(value.x);
    AppendFloat(value.y);
    AppendFloat(value.z);
  }

  void AppendBytes(const void* data, std::size_t count) {
    const auto* first = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), first, first + count);
  }

  const std::vector<unsigned char>& Bytes() const { return bytes; }

 private:
  std::vector<unsigned char> bytes;
};
