#include "core/TextTokenizer.h"

#include <cstring>

#include "core/NumberParsing.h"

namespace {

constexpr unsigned char kEndOfText = 0xFF;

bool IsLineEnd(unsigned char c) {
  return c == '\n' || c == '\r';
}

}  // namespace

TextTokenizer::TextTokenizer(const unsigned char* buffer, uint64_t byteCount)
    : start(buffer), cur(buffer), size(buffer == nullptr ? 0 : byteCount) {}

bool TextTokenizer::exhausted() const {
  return start == nullptr || cur >= start + size || *cur == kEndOfText;
}

// The scan keeps the token as the range [tokenBegin, tokenEnd) of the buffer. Skipping a byte
// moves the whole range forward with cur; taking a byte extends its end. So tokenBegin <=
// tokenEnd <= cur holds throughout, and every access stays inside the buffer.
bool TextTokenizer::nextToken(std::string& out, bool acrossLines) {
  out.clear();
  if (exhausted()) {
    return false;
  }
  const unsigned char* const end = start + size;
  const unsigned char* tokenBegin = cur;
  const unsigned char* tokenEnd = cur;
  bool begun = false;
  bool lineComment = false;
  bool blockComment = false;
  bool quoteSeen = false;

  for (;;) {
    const unsigned char c = *cur;
    if (!lineComment && !blockComment && !inQuotes && c == '/' && cur + 1 < end) {
      if (cur[1] == '/' || cur[1] == '*') {
        if (begun) {
          break;  // "//" or "/*" right after a token ends it
        }
        (cur[1] == '/' ? lineComment : blockComment) = true;
      }
    }

    bool take = false;
    if (IsLineEnd(c)) {
      if (!acrossLines || begun) {
        break;  // cur stays on the line end
      }
      lineComment = false;
    } else if (lineComment) {
      // skipped
    } else if (blockComment) {
      if (c == '/' && cur > start && cur[-1] == '*') {
        blockComment = false;
      }
    } else if (c == '"') {
      if (inQuotes) {
        inQuotes = false;
        ++cur;
        break;  // the closing quote ends the token
      }
      inQuotes = true;
      quoteSeen = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (begun) {
        ++cur;
        break;  // the one separator is consumed
      }
    } else {
      if (c == kEndOfText) {
        break;
      }
      begun = true;
      take = true;
    }

    if (!take) {
      ++tokenBegin;
    }
    ++tokenEnd;
    ++cur;
    if (cur == end) {
      break;
    }
  }

  if (tokenBegin == tokenEnd) {
    return quoteSeen;
  }
  out.assign(reinterpret_cast<const char*>(tokenBegin), static_cast<std::size_t>(tokenEnd - tokenBegin));
  return true;
}

int32_t TextTokenizer::readInt(bool acrossLines) {
  if (!nextToken(scratch, acrossLines) || scratch.empty()) {
    return 0;
  }
  return ParseIntLikeAtoi(scratch);
}

float TextTokenizer::readFloat(bool acrossLines) {
  if (!nextToken(scratch, acrossLines) || scratch.empty()) {
    return 0.0f;
  }
  return ParseFloatLikeAtof(scratch);
}

std::string TextTokenizer::readString(bool acrossLines) {
  std::string token;
  nextToken(token, acrossLines);
  return token;
}

Vec3 TextTokenizer::readVec3() {
  Vec3 v;
  v.x = readFloat(false);
  v.y = readFloat(false);
  v.z = readFloat(false);
  return v;
}

bool TextTokenizer::expectKeyword(const char* word, bool acrossLines) {
  nextToken(scratch, acrossLines);
  return scratch.size() == std::strlen(word) && scratch.compare(word) == 0;
}
