// Writes a well-formed ".skl" model of any size: a bone chain that walks forward, a mesh whose
// vertices hang off one to four bones each, triangles spread over three surfaces, and a pose
// per bone per frame. Deterministic for given sizes.
#pragma once

#include <string>

struct SyntheticModelSize {
  int bones = 20;
  int vertices = 500;
  int triangles = 800;
  int frames = 30;
};

// False when the file cannot be written.
bool WriteSyntheticModel(const std::string& path, const SyntheticModelSize& size);
