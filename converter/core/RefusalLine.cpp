#include "core/RefusalLine.h"

#include <cstdio>

namespace {

std::string& InputFile() {
  static std::string path;
  return path;
}

// The length of the UTF-8 character that starts at text[at], or 0 when the bytes there are
// not one (a stray continuation byte, an overlong or cut sequence).
std::size_t Utf8CharacterLength(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  unsigned char lowest = 0x80;  // the least second byte that is not overlong
  unsigned char highest = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lowest = 0xA0;
    if (lead == 0xED) highest = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (next < (i == 1 ? lowest : 0x80) || next > (i == 1 ? highest : 0xBF)) return 0;
  }
  return length;
}

void AppendEscaped(unsigned char byte, std::string& out) {
  switch (byte) {
    case '\n':
      out += "\\n";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\\':
      out += "\\\\";
      return;
    default:
      break;
  }
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

}  // namespace

void SetInputFileForRefusals(const std::string& path) { InputFile() = path; }

const std::string& InputFileForRefusals() { return InputFile(); }

std::string EscapedForLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8CharacterLength(text, at);
      if (length > 0) {
        out.append(text, at, length);
        at += length;
        continue;
      }
    }
    if (byte < 0x20 || byte == 0x7F || byte >= 0x80 || byte == '\\') {
      AppendEscaped(byte, out);
    } else {
      out += static_cast<char>(byte);
    }
    ++at;
  }
  return out;
}

void SayRefusal(const std::string& file, const std::string& what) {
  std::fflush(stdout);  // after the standard-output message, where both go to one place
  const std::string named = file.empty() ? "" : EscapedForLine(file) + ": ";
  const std::string line = "quarnel: " + named + EscapedForLine(what) + "\n";
  std::fputs(line.c_str(), stderr);
}

std::string RefusalDetail(const std::string& message) {
  std::string detail = message;
  while (!detail.empty() && detail.back() == '\n') detail.pop_back();
  if (detail.compare(0, 5, "Line ") == 0) return "line " + detail.substr(5);
  // "Bad parent 3" reads on as "bad parent 3"; a name that begins the message keeps its case.
  if (detail.size() > 1 && detail[0] >= 'A' && detail[0] <= 'Z' && detail[1] >= 'a' &&
      detail[1] <= 'z') {
    detail[0] = static_cast<char>(detail[0] - 'A' + 'a');
  }
  return detail;
}
