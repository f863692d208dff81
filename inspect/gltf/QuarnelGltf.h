// The quarnel-gltf command: reads the three game files of a base name, writes them as one .glb
// and prints how faithful it is. Messages go to err and name the file; status 1 on any failure.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace inspect {

// args are the arguments after the program name.
int RunQuarnelGltf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace inspect
