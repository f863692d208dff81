// Hands out the tokens of a ".skl" file held in memory, one at a time.
//
// A read either may look past line ends for its token (acrossLines true: keywords and counts)
// or must find it on the current line (acrossLines false: the values after a keyword). A read
// that finds nothing on its line leaves the position on the line end, so a missing value reads
// as 0 and never swallows the next line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/VectorMath.h"

class TextTokenizer {
 public:
  // Most tokens are plain words between separators and take a short scan; the general scan
  // handles the rest. Tests scan with the general one alone to check the two agree.
  enum class ScanPaths { kFastAndGeneral, kGeneralOnly };

  // The buffer is not owned and need not be terminated; size bounds every access.
  TextTokenizer(const unsigned char* buffer, uint64_t byteCount,
                ScanPaths paths = ScanPaths::kFastAndGeneral);

  // Scans the next token into out (emptied first). True when a token was found, an empty
  // quoted token ("") included.
  bool nextToken(std::string& out, bool acrossLines);

  // Scans past the next token without copying it; true as for nextToken.
  bool skipToken(bool acrossLines);

  // A number whose leading integer lies outside the int32 range stops the run through
  // FatalError, naming the number and its line; any other text reads as atoi reads it.
  int32_t readInt(bool acrossLines);
  float readFloat(bool acrossLines);
  std::string readString(bool acrossLines);
  Vec3 readVec3();

  // Consumes one token where a keyword stands; true when it is exactly word.
  bool expectKeyword(const char* word, bool acrossLines);

  // True when no read can find anything more: no buffer, the end of the contents, or a 0xFF
  // byte, which ends all reading.
  bool exhausted() const {
    return start == nullptr || cur >= start + size || *cur == kEndOfTextByte;
  }

  static constexpr unsigned char kEndOfTextByte = 0xFF;

 private:
  // A token as a range of the buffer, without its quotes.
  struct TokenRange {
    const unsigned char* begin = nullptr;
    const unsigned char* end = nullptr;
    std::size_t size() const { return static_cast<std::size_t>(end - begin); }
  };

  // The scan behind every read: true when a token was found, an empty quoted one included.
  bool scanToken(TokenRange& token, bool acrossLines);
  bool scanPlainToken(TokenRange& token, bool acrossLines);
  const unsigned char* plainTokenStart(bool acrossLines) const;
  bool finishPlainToken(const unsigned char* tokenEnd);
  template <typename Value>
  bool readPlainNumber(bool acrossLines, const char* (*scan)(const char*, const char*, Value&),
                       Value& value);
  bool scanTokenGeneral(TokenRange& token, bool acrossLines);

  [[noreturn]] void stopAtOutOfRangeNumber(const TokenRange& token) const;
  uint64_t lineNumberAt(const unsigned char* position) const;

  const unsigned char* start;
  const unsigned char* cur;
  uint64_t size;
  bool inQuotes = false;
  bool fastPath;
};
