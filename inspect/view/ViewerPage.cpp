#include "ViewerPage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "Base64.h"
#include "TextWrittenBy.h"

const char kFilesMarker[] = "<!--quarnel-files-->";

std::string JsonInScript(const nlohmann::ordered_json& value) {
  // Names come from file names and may be any bytes: what is not UTF-8 becomes U+FFFD, as the
  // browser would show it, rather than an exception.
  const std::string json = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // A '<' stands only inside strings, where \u003c reads the same.
  std::string safe;
  safe.reserve(json.size());
  for (const char c : json) {
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  return safe;
}

bool HasOneFilesMarker(const std::string& page, std::string& reason) {
  const std::size_t marker = page.find(kFilesMarker);
  if (marker == std::string::npos || page.find(kFilesMarker, marker + 1) != std::string::npos) {
    reason = "it is not the viewer page: it should hold one place for the files";
    return false;
  }
  return true;
}

namespace {

// A string member, with the comma before it when it is not the first.
void WriteMember(const char* key, const std::string& value, bool first, std::FILE* out) {
  std::fprintf(out, "%s\"%s\":%s", first ? "" : ",", key, JsonInScript(value).c_str());
}

// Base64 text is letters, digits, '+', '/' and '=': nothing JSON or a script element would
// read otherwise, so it goes out as it is made, a whole number of 3-byte groups at a time.
void WriteBase64(const std::string& bytes, std::FILE* out) {
  constexpr std::size_t kPiece = 3 * 16384;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string text = EncodeBase64(data + at, std::min(kPiece, bytes.size() - at));
    std::fwrite(text.data(), 1, text.size(), out);
  }
}

}  // namespace

// The object {"name": NAME, "files": [...]} as JsonInScript writes it, with its keys in the
// order the page's reader documents them.
void WritePackedPage(const std::string& page, const std::string& name,
                     const std::vector<PackedFile>& files, std::FILE* out) {
  const std::size_t marker = page.find(kFilesMarker);
  std::fwrite(page.data(), 1, marker, out);
  std::fputs("<script type=\"application/json\" id=\"quarnel-files\">{", out);
  WriteMember("name", name, true, out);
  std::fputs(",\"files\":[", out);
  for (std::size_t f = 0; f < files.size(); ++f) {
    const PackedFile& file = files[f];
    std::fputs(f == 0 ? "{" : ",{", out);
    WriteMember("kind", file.kind, true, out);
    WriteMember("name", file.name, false, out);
    if (file.kind == "mda") WriteMember("clip", file.clip, false, out);
    std::fputs(",\"bytes\":\"", out);
    WriteBase64(file.bytes, out);
    std::fputs("\"}", out);
  }
  std::fputs("]}</script>", out);
  const std::size_t rest = marker + sizeof kFilesMarker - 1;
  std::fwrite(page.data() + rest, 1, page.size() - rest, out);
}

bool PackFilesIntoPage(const std::string& page, const std::string& name,
                       const std::vector<PackedFile>& files, std::string& packed,
                       std::string& reason) {
  if (!HasOneFilesMarker(page, reason)) return false;
  packed = TextWrittenBy([&](std::FILE* memory) { WritePackedPage(page, name, files, memory); });
  return true;
}

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string FindViewerPage(const std::string& programPath, std::vector<std::string>& searched) {
  const std::size_t slash = programPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : programPath.substr(0, slash);
  searched = {folder + "/viewer.html", folder + "/../share/quarnel/viewer.html"};
  for (const std::string& candidate : searched) {
    if (IsRegularFile(candidate)) {
      return candidate;
    }
  }
  return "";
}
