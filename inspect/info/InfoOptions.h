// quarnel-info's command line.
#pragma once

#include <string>
#include <vector>

namespace inspect {

struct InfoOptions {
  std::string name;  // a character's name, or one file's path
  std::vector<std::string> clips;  // --clip: the clips instead of those beside the character
  bool check = false;
  bool json = false;
  bool help = false;
};

// False with a message in error ("unknown option --x") when the words make no command.
bool ParseInfoOptions(int argc, const char* const* argv, InfoOptions& options, std::string& error);

extern const char kInfoUsage[];

}  // namespace inspect
