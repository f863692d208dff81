// write_hostile_skl SHAPE COUNT OUT.skl
//
// Writes one hostile model (HostileSkl.h) as a ".skl" file, for scripts: the road-back tests
// carry a heavy vertex through quarnel-gltf, Blender and back, and a person can time a
// command on any shape at any size. SHAPE is a name the hostile bench lists.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "HostileGameFiles.h"
#include "HostileSkl.h"

namespace {

bool FindShape(const std::string& name, HostileShape& shape) {
  for (const HostileShapeName& known : HostileShapes()) {
    if (name == known.name) {
      shape = known.shape;
      return true;
    }
  }
  for (const HostileGameFileShape& known : HostileGameFileShapes()) {
    if (name == known.name) {
      shape = known.model;
      return true;
    }
  }
  for (const HostileGlbShape& known : HostileGlbShapes()) {
    if (name == known.name) {
      shape = known.model;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  HostileShape shape{};
  const int count = argc == 4 ? std::atoi(argv[2]) : 0;
  if (argc != 4 || !FindShape(argv[1], shape) || count <= 0) {
    std::fprintf(stderr, "usage: write_hostile_skl SHAPE COUNT OUT.skl\n");
    return 2;
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << HostileSkl(shape, count);
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_hostile_skl: %s: cannot be written\n", argv[3]);
    return 1;
  }
  return 0;
}
