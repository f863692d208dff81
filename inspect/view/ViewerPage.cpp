#include "ViewerPage.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "Base64.h"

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

namespace {

// One string as JSON, written as JsonInScript writes it inside a whole document.
std::string StringInScript(const std::string& text) { return JsonInScript(nlohmann::ordered_json(text)); }

// Base64 in pieces: 48 KiB of bytes (a whole number of groups of three, so only the last piece
// is padded) become 64 KiB of text at a time.
void SinkBase64(const std::string& bytes, const PageSink& sink) {
  constexpr std::size_t kPiece = 48 * 1024;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::string text;
  text.reserve(kPiece / 3 * 4);
  for (std::size_t first = 0; first < bytes.size(); first += kPiece) {
    text.clear();
    AppendBase64(data + first, std::min(kPiece, bytes.size() - first), text);
    sink(text.data(), text.size());
  }
}

}  // namespace

// The document is written piece by piece, as JsonInScript would write it whole: the names
// through the JSON library, the base64 (whose alphabet needs no escaping) straight into the
// page, so that the largest strings are neither copied into a JSON value nor serialised.
bool WriteFilesIntoPage(const std::string& page, const std::string& name,
                        const std::vector<PackedFile>& files, const PageSink& sink, std::string& reason) {
  const std::size_t marker = page.find(kFilesMarker);
  if (marker == std::string::npos ||
      page.find(kFilesMarker, marker + 1) != std::string::npos) {
    reason = "it is not the viewer page: it should hold one place for the files";
    return false;
  }
  const auto put = [&](const std::string& text) { sink(text.data(), text.size()); };
  sink(page.data(), marker);
  // Keys in the order the page's reader documents them.
  put("<script type=\"application/json\" id=\"quarnel-files\">{\"name\":" + StringInScript(name) + ",\"files\":[");
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PackedFile& file = files[i];
    std::string opening = i == 0 ? "{\"kind\":" : ",{\"kind\":";
    opening += StringInScript(file.kind) + ",\"name\":" + StringInScript(file.name);
    if (file.kind == "mda") opening += ",\"clip\":" + StringInScript(file.clip);
    put(opening + ",\"bytes\":\"");
    SinkBase64(file.bytes, sink);
    put("\"}");
  }
  put("]}</script>");
  const std::size_t rest = marker + sizeof kFilesMarker - 1;
  sink(page.data() + rest, page.size() - rest);
  return true;
}

bool PackFilesIntoPage(const std::string& page, const std::string& name,
                       const std::vector<PackedFile>& files, std::string& packed,
                       std::string& reason) {
  std::string text;
  if (!WriteFilesIntoPage(page, name, files, [&](const char* piece, std::size_t size) { text.append(piece, size); },
                          reason)) {
    return false;
  }
  packed = std::move(text);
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
