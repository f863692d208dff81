#include "PluginLocation.h"

#include <cstdlib>

#ifndef BRANTWICK7_PATH
#error "BRANTWICK7_PATH, BRANTWICK6_PATH and BRANTWICK51_PATH must name the plug-in builds"
#endif

namespace {

struct KnownRelease {
  const char* release;
  const char* builtPath;
  unsigned long version;
};

// Release number, API number and SDK revision of each host release.
const KnownRelease kReleases[] = {
    {"7", BRANTWICK7_PATH, 0x1B580D00ul},
    {"6", BRANTWICK6_PATH, 0x17700D00ul},
    {"5.1", BRANTWICK51_PATH, 0x13EC0800ul},
};

std::string FileName(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool FindPluginRelease(const std::string& release, PluginRelease* found) {
  for (const KnownRelease& known : kReleases) {
    if (release != known.release) continue;
    const char* folder = std::getenv("BRANTWICK_PLUGIN_DIR");
    found->path = folder && *folder ? std::string(folder) + "/" + FileName(known.builtPath) : known.builtPath;
    found->version = known.version;
    return true;
  }
  return false;
}
