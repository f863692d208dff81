#include "ViewerPage.h"

#include <sys/stat.h>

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

std::size_t PackedSize(const std::string& page, const std::vector<PackedFile>& files) {
  std::size_t size = page.size() + 256;
  for (const PackedFile& file : files) size += (file.bytes.size() + 2) / 3 * 4 + file.name.size() * 6 + file.clip.size() * 6 + 64;
  return size;
}

}  // namespace

// The document is written piece by piece, as JsonInScript would write it whole: the names
// through the JSON library, the base64 (whose alphabet needs no escaping) straight into the
// page, so that the largest strings are neither copied into a JSON value nor serialised.
bool PackFilesIntoPage(const std::string& page, const std::string& name,
                       const std::vector<PackedFile>& files, std::string& packed,
                       std::string& reason) {
  const std::size_t marker = page.find(kFilesMarker);
  if (marker == std::string::npos ||
      page.find(kFilesMarker, marker + 1) != std::string::npos) {
    reason = "it is not the viewer page: it should hold one place for the files";
    return false;
  }
  packed.clear();
  packed.reserve(PackedSize(page, files));
  packed.append(page, 0, marker);
  // Keys in the order the page's reader documents them.
  packed += "<script type=\"application/json\" id=\"quarnel-files\">{\"name\":" + StringInScript(name) +
            ",\"files\":[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PackedFile& file = files[i];
    packed += i == 0 ? "{\"kind\":" : ",{\"kind\":";
    packed += StringInScript(file.kind) + ",\"name\":" + StringInScript(file.name);
    if (file.kind == "mda") packed += ",\"clip\":" + StringInScript(file.clip);
    packed += ",\"bytes\":\"";
    AppendBase64(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size(), packed);
    packed += "\"}";
  }
  packed += "]}</script>";
  packed.append(page, marker + sizeof kFilesMarker - 1, std::string::npos);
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
