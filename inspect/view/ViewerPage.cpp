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

bool PackFilesIntoPage(const std::string& page, const std::string& name,
                       const std::vector<PackedFile>& files, std::string& packed,
                       std::string& reason) {
  const std::size_t marker = page.find(kFilesMarker);
  if (marker == std::string::npos ||
      page.find(kFilesMarker, marker + 1) != std::string::npos) {
    reason = "it is not the viewer page: it should hold one place for the files";
    return false;
  }
  // Keys in the order the page's reader documents them (an ordered object, not a sorted one).
  nlohmann::ordered_json packedFiles = nlohmann::ordered_json::array();
  for (const PackedFile& file : files) {
    nlohmann::ordered_json entry = {{"kind", file.kind}, {"name", file.name}};
    if (file.kind == "mda") {
      entry["clip"] = file.clip;
    }
    entry["bytes"] = EncodeBase64(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size());
    packedFiles.push_back(std::move(entry));
  }
  const nlohmann::ordered_json contents = {{"name", name}, {"files", std::move(packedFiles)}};
  const std::string script =
      "<script type=\"application/json\" id=\"quarnel-files\">" + JsonInScript(contents) + "</script>";
  packed = page.substr(0, marker) + script + page.substr(marker + sizeof kFilesMarker - 1);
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
