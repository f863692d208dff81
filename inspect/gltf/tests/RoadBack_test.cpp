// The road back, on real characters (make_road_back_models.sh): game files (a) written as a
// .glb by quarnel-gltf, exported from it by brantwick and converted by quarnel again (b) are the
// same game files: the same bones, frames and triangles, every vertex placed and every bone posed
// where a placed it in every frame. Blender, a real glTF client, reads each .glb as the game
// places the character, and its own export of the .glb comes back the same way (c). A walk whose
// travel quarnel took out of the poses goes into its .glb with the travel put back, and comes
// back with the same root movements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "CharacterFiles.h"
#include "CharacterReader.h"
#include "GltfAxes.h"
#include "GltfFidelity.h"
#include "place/Placement.h"

namespace inspect {
namespace {

const std::string kModels = ROAD_BACK_MODELS;

const char* const kCharacters[] = {"wuson_walk",  "wuson_run", "wuson_bind",   "anim_test",
                                   "epileptic",   "huesitos",  "skeleton_fbx", "simple_skin",
                                   "mocap",       "hl1_man",   "mocap_travel", "walker",
                                   "heavy_vertex"};
// Written with quarnel-gltf --add-travel: each frame's stored root movements, summed, stand in its
// .glb's poses, so the .glb walks where the game files stand still.
const std::set<std::string> kWithTravelAdded = {"mocap_travel"};

struct Point {
  double x = 0.0, y = 0.0, z = 0.0;
};

double Distance(const Point& a, const Point& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

Point ToPoint(const Float3& p) { return {p.x, p.y, p.z}; }

// Where the game has moved the character's entity by frame f: the stored root movements of the
// frames up to it, summed.
Point TravelUpTo(const Animation& animation, std::size_t f) {
  Point travel;
  for (std::size_t k = 0; k <= f; ++k) {
    travel.x += animation.frames[k].rootDelta.x;
    travel.y += animation.frames[k].rootDelta.y;
    travel.z += animation.frames[k].rootDelta.z;
  }
  return travel;
}

GameModel ReadSound(const std::string& base) {
  const LoadedGameModel loaded = ReadGameFiles(base);
  EXPECT_FALSE(HasFaults(loaded.findings)) << base << "\n" << DescribeFindings(loaded.findings);
  return loaded.model;
}

std::set<std::string> FindingKinds(const std::string& base) {
  std::set<std::string> kinds;
  for (const Finding& finding : ReadGameFiles(base).findings) kinds.insert(KindName(finding.kind));
  return kinds;
}

// Every vertex the game places in one frame, surfaces in order.
std::vector<Point> PlacedVertices(const GameModel& model, std::size_t frame) {
  const std::vector<ModelPose> poses =
      ComposeModelPoses(model.skeleton, model.animation.frames.at(frame));
  std::vector<Point> places;
  for (const MeshSurface& surface : model.mesh.surfaces) {
    for (const MeshVertex& vertex : surface.vertices)
      places.push_back(ToPoint(PlaceVertex(vertex, poses)));
  }
  return places;
}

// The largest distance from a point of one set to the nearest of the other, both ways: the
// gap between two placements that may keep their vertices in other orders. Points are looked up
// in a grid of cells `reach` wide, so the cost stays linear; a point with no partner within
// `reach` counts as `reach` away, which is all a test that asks for less needs to know.
double NearestBothWays(const std::vector<Point>& a, const std::vector<Point>& b, double reach) {
  using Cell = std::tuple<long long, long long, long long>;
  const auto cellOf = [reach](const Point& p) {
    return Cell{std::llround(std::floor(p.x / reach)), std::llround(std::floor(p.y / reach)),
                std::llround(std::floor(p.z / reach))};
  };
  const auto oneWay = [&](const std::vector<Point>& from, const std::vector<Point>& to) {
    std::map<Cell, std::vector<std::size_t>> grid;
    for (std::size_t i = 0; i < to.size(); ++i) grid[cellOf(to[i])].push_back(i);
    double largest = 0.0;
    for (const Point& p : from) {
      double nearest = reach;
      const auto [x, y, z] = cellOf(p);
      for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy)
          for (long long dz = -1; dz <= 1; ++dz) {
            const auto found = grid.find(Cell{x + dx, y + dy, z + dz});
            if (found == grid.end()) continue;
            for (std::size_t i : found->second) nearest = std::min(nearest, Distance(p, to[i]));
          }
      largest = std::max(largest, nearest);
    }
    return largest;
  };
  return std::max(oneWay(a, b), oneWay(b, a));
}

// Vertex for vertex where both keep the same count, else nearest both ways.
double PlacementGap(const std::vector<Point>& a, const std::vector<Point>& b, double reach) {
  if (a.size() != b.size()) return NearestBothWays(a, b, reach);
  double largest = 0.0;
  for (std::size_t v = 0; v < a.size(); ++v) largest = std::max(largest, Distance(a[v], b[v]));
  return largest;
}

std::size_t TriangleCount(const Mesh& mesh) {
  std::size_t count = 0;
  for (const MeshSurface& surface : mesh.surfaces) count += surface.triangles.size();
  return count;
}

void ExpectSameBones(const GameModel& a, const GameModel& b, const std::string& what) {
  ASSERT_EQ(a.skeleton.bones.size(), b.skeleton.bones.size()) << what;
  for (std::size_t i = 0; i < a.skeleton.bones.size(); ++i) {
    EXPECT_EQ(a.skeleton.Name(i), b.skeleton.Name(i)) << what << " bone " << i;
    EXPECT_EQ(a.skeleton.bones[i].parent, b.skeleton.bones[i].parent) << what << " bone " << i;
  }
}

struct PoseGaps {
  double position = 0.0;      // share of the diagonal
  double axes = 0.0;          // at unit length: about the angle in radians
  double rootMovement = 0.0;  // share of the diagonal
};

// Every bone's model-space pose in every frame, and the stored root movements.
PoseGaps LargestPoseGaps(const GameModel& a, const GameModel& b, double diagonal) {
  PoseGaps gaps;
  for (std::size_t f = 0; f < a.animation.frames.size() && f < b.animation.frames.size(); ++f) {
    const std::vector<ModelPose> posesA = ComposeModelPoses(a.skeleton, a.animation.frames[f]);
    const std::vector<ModelPose> posesB = ComposeModelPoses(b.skeleton, b.animation.frames[f]);
    for (std::size_t bone = 0; bone < posesA.size() && bone < posesB.size(); ++bone) {
      gaps.position = std::max(
          gaps.position,
          Distance(ToPoint(posesA[bone].position), ToPoint(posesB[bone].position)) / diagonal);
      for (int axis = 0; axis < 3; ++axis) {
        gaps.axes = std::max(gaps.axes, Distance(ToPoint(posesA[bone].axes[axis]),
                                                 ToPoint(posesB[bone].axes[axis])));
      }
    }
    gaps.rootMovement =
        std::max(gaps.rootMovement, Distance(ToPoint(a.animation.frames[f].rootDelta),
                                             ToPoint(b.animation.frames[f].rootDelta)) /
                                        diagonal);
  }
  return gaps;
}

// The share of the diagonal quarnel-gltf printed as the .glb's largest distance from the game:
// the sample's hand-made weights agree on no bind pose, so its .glb is only that faithful.
double PrintedGlbFidelity(const std::string& folder, const std::string& name) {
  std::ifstream in(folder + "/" + name + ".glb.txt");
  std::string line;
  double largest = 0.0;
  while (std::getline(in, line)) {
    const std::string::size_type open = line.rfind(" (");
    if (line.rfind("Largest distance", 0) == 0 && open != std::string::npos) {
      largest = std::max(largest, std::stod(line.substr(open + 2)));
    }
  }
  return largest;
}

// b is a again: bones, frames, surfaces, triangles, and in every frame the placement and (when
// `withPoses`) the poses, within `tolerance` of the bounds' diagonal. The characters are those
// under `folder` (kModels unless given).
void ExpectSameCharacter(const std::string& name, const std::string& other, double tolerance,
                         bool withPoses, const std::string& folder = kModels) {
  const GameModel a = ReadSound(folder + "/a/" + name);
  const GameModel b = ReadSound(folder + "/" + other + "/" + name);
  const std::string what = name + " (" +
                           (folder == kModels ? "" : folder.substr(kModels.size() + 1) + "/") +
                           other + ")";
  tolerance = std::max(tolerance, 1.01 * PrintedGlbFidelity(folder, name));
  ExpectSameBones(a, b, what);
  ASSERT_EQ(a.animation.frames.size(), b.animation.frames.size()) << what;
  EXPECT_EQ(a.mesh.surfaces.size(), b.mesh.surfaces.size()) << what;
  EXPECT_EQ(TriangleCount(a.mesh), TriangleCount(b.mesh)) << what;
  const double diagonal = BoundsDiagonal(a.animation);
  const double reach = 0.1 * diagonal;  // far past anything the tolerance lets through
  double placement = 0.0;
  for (std::size_t f = 0; f < a.animation.frames.size(); ++f) {
    placement = std::max(
        placement, PlacementGap(PlacedVertices(a, f), PlacedVertices(b, f), reach) / diagonal);
  }
  const PoseGaps poses = LargestPoseGaps(a, b, diagonal);
  std::printf(
      "%-24s %zu frames, placement %.2g, bone positions %.2g, bone axes %.2g, root movement %.2g\n",
      what.c_str(), a.animation.frames.size(), placement, poses.position, poses.axes,
      poses.rootMovement);
  EXPECT_LT(placement, tolerance) << what;
  EXPECT_LT(poses.rootMovement, tolerance) << what;
  if (!withPoses) return;
  EXPECT_LT(poses.position, tolerance) << what;
  EXPECT_LT(poses.axes, tolerance) << what;
}

TEST(RoadBack, TheGlbExportedAndConvertedAgainGivesTheSameGameFiles) {
  for (const char* name : kCharacters) ExpectSameCharacter(name, "b", 1e-5, true);
}

// At every sample rate a game uses, 30 (the host's default) among them: a .glb keyed once a
// frame is paced so that its keys are sampled one for one, and comes back frame for frame.
TEST(RoadBack, AtEverySampleRateTheGlbComesBackAsTheSameGameFiles) {
  for (const char* rate : {"20", "24", "25", "30", "60"}) {
    for (const char* name : {"wuson_walk", "epileptic", "huesitos", "simple_skin"}) {
      ExpectSameCharacter(name, "b", 1e-5, true, kModels + "/rates/" + rate);
    }
  }
}

// The stored root movements are all that carries the walk's travel in the game files, so the
// .glb has to hold it in its poses (--add-travel) for quarnel to find it there again.
TEST(RoadBack, AWalkWithItsTravelPutBackComesBackWithTheSameRootMovements) {
  const GameModel a = ReadSound(kModels + "/a/mocap_travel");
  const GameModel b = ReadSound(kModels + "/b/mocap_travel");
  ASSERT_EQ(a.animation.frames.size(), b.animation.frames.size());
  ASSERT_GT(a.animation.frames.size(), 1u);
  const double diagonal = BoundsDiagonal(a.animation);
  const Point travel = TravelUpTo(a.animation, a.animation.frames.size() - 1);
  EXPECT_GT(Distance(travel, Point{}), 4.0);  // past the distance quarnel takes out on its own
  double largest = 0.0;
  for (std::size_t f = 0; f < a.animation.frames.size(); ++f) {
    largest = std::max(largest, Distance(ToPoint(a.animation.frames[f].rootDelta),
                                         ToPoint(b.animation.frames[f].rootDelta)) /
                                    diagonal);
  }
  std::printf("mocap_travel: root movement %.2g of the diagonal\n", largest);
  EXPECT_LT(largest, 1e-5);
}

bool StoresRootMovement(const Animation& animation) {
  const std::size_t last = animation.frames.size();
  return last > 0 && Distance(TravelUpTo(animation, last - 1), Point{}) > 0.0;
}

// A .glb written without --add-travel leaves the stored root movement behind: a bone that moved
// against the root (the sample's spine) then travels in the poses of a clip that stores none,
// and the warning says so rightly.
TEST(RoadBack, TheConvertedGlbHasNoFindingTheOriginalHasNot) {
  for (const char* name : kCharacters) {
    std::set<std::string> before = FindingKinds(kModels + "/a/" + name);
    if (StoresRootMovement(ReadGameFiles(kModels + "/a/" + name).model.animation))
      before.insert("travel-in-poses");
    for (const std::string& kind : FindingKinds(kModels + "/b/" + std::string(name))) {
      EXPECT_TRUE(before.count(kind)) << name << ": " << kind;
    }
  }
}

LoadedCharacter ReadSoundCharacter(const std::string& name) {
  CharacterFiles files;
  std::string error;
  EXPECT_TRUE(FindCharacterFiles(name, {}, files, error)) << error;
  LoadedCharacter character = ReadCharacter(files);
  EXPECT_FALSE(HasFaults(character.findings)) << name << "\n"
                                              << DescribeFindings(character.findings);
  return character;
}

// A character of three clips through one .glb and brantwick's --animation all: the same clips,
// by name, on the same skeleton and mesh.
TEST(RoadBack, ACharactersClipsComeBackByName) {
  const LoadedCharacter a = ReadSoundCharacter(kModels + "/many_a/wuson");
  const LoadedCharacter b = ReadSoundCharacter(kModels + "/many_b/wuson");
  ASSERT_EQ(a.clips.size(), 3u);
  ASSERT_EQ(b.clips.size(), a.clips.size());
  for (std::size_t c = 0; c < a.clips.size(); ++c) {
    EXPECT_EQ(a.clips[c].name, b.clips[c].name);
    GameModel modelA, modelB;
    modelA.skeleton = a.skeleton;
    modelA.mesh = a.mesh;
    modelA.animation = a.clips[c].animation;
    modelB.skeleton = b.skeleton;
    modelB.mesh = b.mesh;
    modelB.animation = b.clips[c].animation;
    ExpectSameBones(modelA, modelB, a.clips[c].name);
    ASSERT_EQ(modelA.animation.frames.size(), modelB.animation.frames.size()) << a.clips[c].name;
    const double diagonal = BoundsDiagonal(modelA.animation);
    EXPECT_LT(PlacementGap(PlacedVertices(modelA, 0), PlacedVertices(modelB, 0), 0.1 * diagonal) /
                  diagonal,
              1e-5)
        << a.clips[c].name;
  }
}

// What Blender's evaluated meshes hold at each key: "frames vertices", then x y z per vertex.
std::vector<std::vector<Point>> ReadBlenderPlaces(const std::string& path) {
  std::ifstream in(path);
  std::size_t frames = 0, vertices = 0;
  in >> frames >> vertices;
  std::vector<std::vector<Point>> places(frames, std::vector<Point>(vertices));
  for (std::vector<Point>& frame : places) {
    for (Point& p : frame) in >> p.x >> p.y >> p.z;
  }
  EXPECT_TRUE(in.good() || in.eof()) << path;
  return places;
}

// Blender stands glTF's Y up as its own Z up: it shows the scene's own axes, as the
// character's author saw them. The game's axes are the scene's turned a quarter about Z.
Point GameToBlender(const Point& game) {
  const Float3 gltf = ToGltfAxes(GltfAxes::kScene, {float(game.x), float(game.y), float(game.z)});
  return {gltf.x, -double(gltf.z), gltf.y};
}

TEST(RoadBack, BlenderPlacesEveryVertexWhereTheGameDoesAtEveryKey) {
  if (!ROAD_BACK_WITH_BLENDER) GTEST_SKIP() << "Blender does not run in this build";
  for (const char* name : kCharacters) {
    const GameModel a = ReadSound(kModels + "/a/" + name);
    const std::vector<std::vector<Point>> blender =
        ReadBlenderPlaces(kModels + "/" + name + ".blender");
    ASSERT_EQ(blender.size(), a.animation.frames.size()) << name;
    const double diagonal = BoundsDiagonal(a.animation);
    double largest = 0.0;
    for (std::size_t f = 0; f < blender.size(); ++f) {
      std::vector<Point> game = PlacedVertices(a, f);
      const Point travel = kWithTravelAdded.count(name) ? TravelUpTo(a.animation, f) : Point{};
      for (Point& p : game) p = GameToBlender({p.x + travel.x, p.y + travel.y, p.z + travel.z});
      largest = std::max(largest, NearestBothWays(game, blender[f], 1e-3 * diagonal));
    }
    std::printf("%-14s Blender: placement %.2g\n", name, largest / diagonal);
    EXPECT_LT(largest / diagonal, std::max(1e-5, 1.01 * PrintedGlbFidelity(kModels, name))) << name;
  }
}

// Blender turns its bones to point along their own Y axis when it imports them, and writes them
// back so: the bones' axes change, the character does not. The sample is left out: its hand-made
// mesh repeats faces, which a Blender mesh cannot hold and drops on import.
TEST(RoadBack, BlendersOwnExportOfTheGlbComesBackAsTheSameCharacter) {
  if (!ROAD_BACK_WITH_BLENDER) GTEST_SKIP() << "Blender does not run in this build";
  for (const char* name : kCharacters) {
    if (std::string(name) != "walker") ExpectSameCharacter(name, "c", 1e-4, false);
  }
}

}  // namespace
}  // namespace inspect
