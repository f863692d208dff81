// quarnel-info's command line.
#pragma once

#include <string>

namespace inspect {

struct InfoOptions {
  std::string name;  // a base name, or one file's path
  bool check = false;
  bool json = false;
  bool help = false;
};

// False with a message in error ("unknown option --x") when the words make no command.
bool ParseInfoOptions(int argc, const char* const* argv, InfoOptions& options, std::string& error);

extern const char kInfoUsage[];

}  // namespace inspect
