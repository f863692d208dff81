#include "ViewerPage.h"

#include <sys/stat.h>

#include <cstdio>

#include "Base64.h"

const char kFilesMarker[] = "<!--quarnel-files-->";

std::string JsonStringInScript(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || c == '<') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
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
  // Base64 holds no '<', so nothing in the packed files can end the script element early.
  std::string script = "<script type=\"application/json\" id=\"quarnel-files\">{\"name\":" +
                       JsonStringInScript(name) + ",\"files\":[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PackedFile& file = files[i];
    script += std::string(i > 0 ? "," : "") + "{\"kind\":" + JsonStringInScript(file.kind) +
              ",\"name\":" + JsonStringInScript(file.name);
    if (file.kind == "mda") {
      script += ",\"clip\":" + JsonStringInScript(file.clip);
    }
    script += ",\"bytes\":\"";
    script += EncodeBase64(reinterpret_cast<const unsigned char*>(file.bytes.data()), file.bytes.size());
    script += "\"}";
  }
  script += "]}</script>";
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
