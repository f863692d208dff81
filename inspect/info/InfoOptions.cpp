#include "InfoOptions.h"

namespace inspect {

const char kInfoUsage[] =
    "usage: quarnel-info [--check] [--json] BASENAME\n"
    "  Shows what BASENAME.mds, BASENAME.mdm and BASENAME.mda hold and checks them;\n"
    "  a path ending in .mds, .mdm or .mda is shown alone.\n"
    "  --check  print only faults and warnings; exit status 1 on any fault\n"
    "  --json   print the same as one JSON document\n";

bool ParseInfoOptions(int argc, const char* const* argv, InfoOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--check") {
      options.check = true;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word.size() > 1 && word[0] == '-') {
      error = "unknown option " + word;
      return false;
    } else if (!options.name.empty()) {
      error = "one BASENAME only, not also " + word;
      return false;
    } else {
      options.name = word;
    }
  }
  if (options.name.empty() && !options.help) {
    error = "no BASENAME given";
    return false;
  }
  return true;
}

}  // namespace inspect
