// place_character NAME: where the game puts every vertex of a character in every frame of each
// clip, as the add-on's tests compare it with Blender's own mesh. It prints, for each clip,
// "clip NAME FRAMES VERTICES" and then one "x y z" line per vertex per frame, in the axes of
// the scene the files were exported from (the game's turned back a quarter turn about Z), the
// surfaces in file order. Status 1, with the findings, when the files have a fault.
#include <cstdio>

#include "CharacterFiles.h"
#include "CharacterReader.h"
#include "place/Placement.h"

using namespace inspect;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: place_character NAME\n");
    return 2;
  }
  CharacterFiles files;
  std::string error;
  if (!FindCharacterFiles(argv[1], {}, files, error)) {
    std::fprintf(stderr, "place_character: %s\n", error.c_str());
    return 1;
  }
  const LoadedCharacter character = ReadCharacter(files);
  if (HasFaults(character.findings)) {
    std::fprintf(stderr, "%s\n", DescribeFindings(character.findings).c_str());
    return 1;
  }
  std::size_t vertices = 0;
  for (const MeshSurface& surface : character.mesh.surfaces) vertices += surface.vertices.size();
  for (const LoadedClip& clip : character.clips) {
    std::printf("clip %s %zu %zu\n", clip.name.c_str(), clip.animation.frames.size(), vertices);
    for (const AnimationFrame& frame : clip.animation.frames) {
      const std::vector<ModelPose> poses = ComposeModelPoses(character.skeleton, frame);
      for (const MeshSurface& surface : character.mesh.surfaces) {
        for (const MeshVertex& vertex : surface.vertices) {
          const Float3 game = PlaceVertex(vertex, poses);
          // game (x, y, z) -> scene (y, -x, z): the converter turned the scene +90 degrees about Z.
          std::printf("%.9g %.9g %.9g\n", game.y, -game.x, game.z);
        }
      }
    }
  }
  return 0;
}
