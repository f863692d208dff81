#include "InfoOptions.h"

namespace inspect {

const char kInfoUsage[] =
    "usage: quarnel-info [--check] [--json] [--clip FILE.mda]... NAME\n"
    "  Shows what the character NAME holds and checks it: NAME.mds, NAME.mdm and its clips,\n"
    "  NAME.mda and each NAME_*.mda beside them; a path ending in .mds, .mdm or .mda is\n"
    "  shown alone.\n"
    "  --check       print only faults and warnings; exit status 1 on any fault\n"
    "  --json        print the same as one JSON document\n"
    "  --clip FILE   a clip of the character, instead of those beside it (repeatable)\n";

bool ParseInfoOptions(int argc, const char* const* argv, InfoOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--check") {
      options.check = true;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--clip") {
      if (i + 1 == argc) {
        error = "--clip needs a .mda file";
        return false;
      }
      options.clips.push_back(argv[++i]);
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word.size() > 1 && word[0] == '-') {
      error = "unknown option " + word;
      return false;
    } else if (!options.name.empty()) {
      error = "one NAME only, not also " + word;
      return false;
    } else {
      options.name = word;
    }
  }
  if (options.name.empty() && !options.help) {
    error = "no NAME given";
    return false;
  }
  return true;
}

}  // namespace inspect
