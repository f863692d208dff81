#include "PluginLocation.h"

#include <sys/stat.h>
#include <unistd.h>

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

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// An installed brantwick sits in PREFIX/bin with its plug-ins in PREFIX/lib/brantwick (the
// install rules put them there). Found from the running program's own path, so a copied or
// unpacked tree works without any setting. Empty in a build tree, which has no such folder:
// there the build's paths apply. Once the folder exists it is the only place looked at, so an
// installed program never quietly loads a build tree's plug-ins.
std::string InstalledPluginFolder() {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return {};
  self[length] = '\0';
  std::string folder = FolderOf(FolderOf(self)) + "/lib/brantwick";
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? folder : std::string();
}

std::string PluginFolder() {
  const char* named = std::getenv("BRANTWICK_PLUGIN_DIR");
  if (named && *named) return named;
  return InstalledPluginFolder();
}

}  // namespace

bool FindPluginRelease(const std::string& release, PluginRelease* found) {
  for (const KnownRelease& known : kReleases) {
    if (release != known.release) continue;
    std::string folder = PluginFolder();
    found->path = folder.empty() ? known.builtPath : folder + "/" + FileName(known.builtPath);
    found->version = known.version;
    return true;
  }
  return false;
}
