// Where the plug-in build of each host release lives, and the version it must report.
#pragma once

#include <string>

struct PluginRelease {
  std::string path;
  unsigned long version = 0;
};

// release: "7", "6" or "5.1". The folder is, first found: the one BRANTWICK_PLUGIN_DIR names;
// lib/brantwick beside the bin folder this program runs from (an installed tree, wherever it
// was copied); the build's. Answers false for an unknown release.
bool FindPluginRelease(const std::string& release, PluginRelease* found);
