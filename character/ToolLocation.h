// Where quarnel-character finds the commands it runs.
#pragma once

#include <string>

// The program `name` beside this program's own file (/proc/self/exe, links resolved), as the
// build and every install put them; else the first on PATH. "" when neither has it. Looking
// beside itself first keeps a run to the tools of its own build or install, whatever PATH
// holds, as a build action that sees only its own inputs needs.
std::string FindTool(const std::string& name);
