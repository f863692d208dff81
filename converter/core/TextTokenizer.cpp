#include "core/TextTokenizer.h"

#include <cstring>

#include "core/NumberParsing.h"

namespace {

bool IsLineEnd(unsigned char c) {
  return c == '\n' || c == '\r';
}

// Bytes that always belong to the token they stand in, whatever the scan's state: anything but
// the separators, line ends, a quote, a slash (which may open a comment) and the end byte.
struct PlainByteTable {
  bool plain[256];
  constexpr PlainByteTable() : plain() {
    for (int c = 0; c < 256; ++c) {
      plain[c] = c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '"' && c != '/' && c != TextTokenizer::kEndOfTextByte;
    }
  }
};
constexpr PlainByteTable kPlainBytes;

}  // namespace

TextTokenizer::TextTokenizer(const unsigned char* buffer, uint64_t byteCount)
    : start(buffer), cur(buffer), size(buffer == nullptr ? 0 : byteCount) {}

// The scan keeps the token as the range [tokenBegin, tokenEnd) of the buffer. Skipping a byte
// moves the whole range forward with cur; taking a byte extends its end. So tokenBegin <=
// tokenEnd <= cur holds throughout, and every access stays inside the buffer.
bool TextTokenizer::scanToken(TokenRange& token, bool acrossLines) {
  token = TokenRange{cur, cur};
  if (exhausted()) {
    return false;
  }
  const unsigned char* const end = start + size;
  const unsigned char*& tokenBegin = token.begin;
  const unsigned char*& tokenEnd = token.end;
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
      if (c == TextTokenizer::kEndOfTextByte) {
        break;
      }
      begun = true;
      take = true;
      // Most of a file is runs of plain bytes inside tokens: take them in one go. Outside
      // quotes, with no comment open, they could only have been taken one by one as well.
      while (cur + 1 < end && kPlainBytes.plain[cur[1]]) {
        ++cur;
        ++tokenEnd;
      }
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

  return tokenBegin != tokenEnd || quoteSeen;
}

bool TextTokenizer::nextToken(std::string& out, bool acrossLines) {
  TokenRange token;
  const bool found = scanToken(token, acrossLines);
  out.assign(reinterpret_cast<const char*>(token.begin), token.size());
  return found;
}

// The numeric reads convert straight from the buffer; only the rare text that needs the C
// library's own parser is copied out.
int32_t TextTokenizer::readInt(bool acrossLines) {
  TokenRange token;
  if (!scanToken(token, acrossLines) || token.size() == 0) {
    return 0;
  }
  return ParseIntLikeAtoi(reinterpret_cast<const char*>(token.begin), token.size());
}

float TextTokenizer::readFloat(bool acrossLines) {
  TokenRange token;
  if (!scanToken(token, acrossLines) || token.size() == 0) {
    return 0.0f;
  }
  return ParseFloatLikeAtof(reinterpret_cast<const char*>(token.begin), token.size());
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
  TokenRange token;
  scanToken(token, acrossLines);
  return token.size() == std::strlen(word) && std::memcmp(token.begin, word, token.size()) == 0;
}
