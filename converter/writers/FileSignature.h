// What every output file begins with.
#pragma once

#include <cstdint>

constexpr uint32_t kFileSignature = 0x12121212;
constexpr int32_t kMdsVersion = 1;
constexpr int32_t kMdmVersion = 2;
constexpr int32_t kMdaVersion = 2;
