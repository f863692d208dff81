// quarnel-info's command line, read with the project's convention (common/CommandLineReader.h):
//   quarnel-info [--check] [--json] [--clip FILE.mda]... NAME
#pragma once

#include <string>
#include <vector>

#include "CommandReport.h"

namespace inspect {

struct InfoOptions {
  std::string name;                // a character's name, or one file's path
  std::vector<std::string> clips;  // --clip: the clips instead of those beside the character
  bool check = false;
  bool json = false;
  bool alone = false;  // --alone: a .mds, .mdm or .mda path is that file alone
};

// arguments are those after the program name. kMistake leaves mistake saying what is wrong.
CommandLineRequest ReadInfoCommandLine(const std::vector<std::string>& arguments,
                                       InfoOptions& options, std::string& mistake);

extern const char kInfoUsage[];

}  // namespace inspect
