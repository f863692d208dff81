// Characters made in Blender (blender/make_characters.py), exported with Blender's own FBX,
// glTF and Collada exporters at their default settings, carried by brantwick and quarnel into
// game files. At every sample the game's placement is held against the exported file's own
// skinning (what this road loses) and measured against Blender's evaluated meshes (what the
// user saw). Vertices are matched by place, not by number: the figure at a sample is the
// largest distance from a vertex of either set to the nearest vertex of the other, which for
// meshes whose vertices stand centimetres apart is the error of the worst vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CharacterReader.h"
#include "CommandRun.h"
#include "ExportedModel.h"
#include "FileSkinning.h"
#include "HostTime.h"
#include "ScratchFolder.h"
#include "place/Placement.h"

namespace {

const std::string kCharacters = BLENDER_CHARACTERS;

struct Point {
  double x = 0.0, y = 0.0, z = 0.0;
};

double Distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

using Points = std::vector<Point>;

// The largest distance from a point of either set to the nearest point of the other.
double FarthestNearest(const Points& from, const Points& to) {
  double farthest = 0.0;
  for (const Point& p : from) {
    double nearest = INFINITY;
    for (const Point& q : to) nearest = std::min(nearest, Distance(p, q));
    farthest = std::max(farthest, nearest);
  }
  return farthest;
}

double SetDistance(const Points& a, const Points& b) { return std::max(FarthestNearest(a, b), FarthestNearest(b, a)); }

double Diagonal(const Points& points) {
  Point low{INFINITY, INFINITY, INFINITY};
  Point high{-INFINITY, -INFINITY, -INFINITY};
  for (const Point& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return Distance(low, high);
}

// One action of a character through one of Blender's exporters.
struct Road {
  const char* character;
  const char* action;
  const char* format;  // "fbx", "glb" or "dae"
  bool scaleMotion;    // the action keys a bone's scale, which the game's poses cannot carry
};

std::string ScenePath(const Road& road) {
  const std::string format = road.format;
  if (format == "dae") return kCharacters + "/" + road.character + "_" + road.action + ".dae";
  return kCharacters + "/" + road.character + "." + format;
}

void PrintTo(const Road& road, std::ostream* out) { *out << road.character << "_" << road.action << "_" << road.format; }

// A clip as brantwick --list shows it.
struct ListedClip {
  int index = -1;
  int lastFrame = 0;  // the export's default end: the clip's last frame plus 1
  int frameRate = 0;
  bool rateFromKeys = false;  // the file gives no rate: brantwick paces the clip by its keys
};

// The clip named after the action: FBX prefixes the armature's name ("Armature|walk"), and a
// Collada file holds the one action it was exported with.
ListedClip FindClip(const std::string& list, const std::string& action, bool only) {
  std::istringstream lines(list);
  ListedClip found;
  for (std::string line; std::getline(lines, line);) {
    int index = 0, last = 0, rate = 0;
    char name[256] = "";
    if (std::sscanf(line.c_str(), " %d \"%255[^\"]\": %*f s, frames 1 to %d at %d", &index, name, &last, &rate) != 4) {
      continue;
    }
    const std::string clip = name;
    const bool named = clip == action || (clip.size() > action.size() &&
                                          clip.compare(clip.size() - action.size() - 1, std::string::npos, "|" + action) == 0);
    if (only || named) found = {index, last, rate, line.find("(the rate its keys lie on") != std::string::npos};
  }
  return found;
}

// Blender's evaluated meshes: samples of every vertex, step seconds apart from the action's start.
struct BlenderPlaces {
  int vertices = 0;
  double step = 0.0;
  std::vector<float> values;

  // Between two samples, the nearer ones' blend: the clocks of a file without a rate need not
  // fall on Blender's samples.
  Points At(double seconds) const {
    const double sample = seconds / step;
    const std::size_t k = static_cast<std::size_t>(std::floor(sample + 1e-9));
    const double share = std::max(0.0, sample - double(k));
    Points points;
    if ((k + 2) * vertices * 3 > values.size()) return points;
    for (std::size_t v = 0; v < static_cast<std::size_t>(vertices); ++v) {
      const float* p = &values[(k * vertices + v) * 3];
      const float* q = p + vertices * 3;
      points.push_back({p[0] + share * (q[0] - p[0]), p[1] + share * (q[1] - p[1]), p[2] + share * (q[2] - p[2])});
    }
    return points;
  }
};

BlenderPlaces ReadBlenderPlaces(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  BlenderPlaces places;
  std::size_t samples = 0;
  in >> samples >> places.vertices >> places.step;
  in.get();
  places.values.resize(samples * static_cast<std::size_t>(places.vertices) * 3);
  in.read(reinterpret_cast<char*>(places.values.data()), static_cast<std::streamsize>(places.values.size() * 4));
  if (!in) places.values.clear();
  return places;
}

// Where the game puts every vertex in a frame, in the scene's axes (the game's are the scene's
// turned a quarter turn about Z).
Points GamePoints(const inspect::GameModel& game, std::size_t frame) {
  const std::vector<inspect::ModelPose> poses = inspect::ComposeModelPoses(game.skeleton, game.animation.frames[frame]);
  Points points;
  for (const inspect::MeshSurface& surface : game.mesh.surfaces) {
    for (const inspect::MeshVertex& vertex : surface.vertices) {
      const inspect::Float3 p = inspect::PlaceVertex(vertex, poses);
      points.push_back({p.y, -p.x, p.z});
    }
  }
  return points;
}

// A power of ten the file's units stand to Blender's metres by (Blender's FBX writes
// centimetres), from the sizes of the two.
double UnitsPerMetre(double fileSize, double blenderSize) {
  return std::pow(10.0, std::round(std::log10(fileSize / blenderSize)));
}

class BlenderRoad : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    const Road& road = GetParam();
    scene_ = ScenePath(road);
    CommandRun list = RunCommand({BRANTWICK_EXE, "--list", scene_});
    ASSERT_EQ(list.status, 0) << list.err;
    zUp_ = list.out.find("up axis: +Z") != std::string::npos;
    ASSERT_TRUE(zUp_ || list.out.find("up axis: +Y") != std::string::npos) << list.out;
    clip_ = FindClip(list.out, road.action, std::string(road.format) == "dae");
    ASSERT_GE(clip_.index, 0) << list.out;
    base_ = scratch_.Path("character");
    export_ = RunCommand({BRANTWICK_EXE, scene_, base_ + ".skl", "--animation", std::to_string(clip_.index)});
    ASSERT_EQ(export_.status, 0) << export_.err;
    CommandRun convert = RunCommand({QUARNEL_EXE, base_});
    ASSERT_EQ(convert.status, 0) << convert.out;
    inspect::LoadedGameModel loaded = inspect::ReadGameFiles(base_);
    ASSERT_TRUE(loaded.model.hasSkeleton && loaded.model.hasMesh && loaded.model.hasAnimation);
    game_ = std::move(loaded.model);
  }

  // The seconds of the clip, after its first key, that brantwick sampled each frame at. A clip
  // paced by its keys plays slower by a frame's share of the range's (N + 1 frames - 1 tick) / N.
  std::vector<double> SampleSeconds() const {
    const long long ticksPerFrame = kTicksPerSecond / clip_.frameRate;
    const long long frames = clip_.lastFrame;
    const double pace =
        clip_.rateFromKeys ? double(ticksPerFrame) / double((ticksPerFrame * (frames + 1) - 1) / frames) : 1.0;
    std::vector<double> seconds;
    for (int tick : ExportSampleTicks(1, clip_.lastFrame, clip_.frameRate, 20.0, static_cast<int>(ticksPerFrame))) {
      seconds.push_back(pace * double(tick - ticksPerFrame) / kTicksPerSecond);
    }
    return seconds;
  }

  Points FilePoints(const FileSkinning& file, double seconds) const {
    Points points;
    const bool withoutScaleMotion = GetParam().scaleMotion;
    for (const aiVector3D& p : file.PlacedPoints(file.FirstTick() + seconds * file.TicksPerSecond(), withoutScaleMotion)) {
      const aiVector3D up = zUp_ ? p : TurnedToZUp(p);
      points.push_back({up.x, up.y, up.z});
    }
    return points;
  }

  std::string scene_;
  bool zUp_ = false;
  ListedClip clip_;
  ScratchFolder scratch_;
  std::string base_;
  CommandRun export_;
  inspect::GameModel game_;
};

// Against the file's own skinning, with bone scale held at the bind's where the action keys it
// (brantwick says so, below); shape keys are not in the skinning: only the basis shape is.
TEST_P(BlenderRoad, TheGamePlacesEveryVertexWhereTheFilesOwnSkinningPutsIt) {
  const Road& road = GetParam();
  FileSkinning file(scene_, clip_.index);
  ASSERT_TRUE(file.Loaded());
  const BlenderPlaces blender =
      ReadBlenderPlaces(kCharacters + "/" + road.character + "_" + road.action + ".blender");
  const std::vector<double> seconds = SampleSeconds();
  ASSERT_EQ(game_.animation.frames.size(), seconds.size());
  double size = 0.0, againstFile = 0.0, againstBlender = 0.0, blenderSize = 0.0, unitsPerMetre = 1.0;
  for (std::size_t f = 0; f < seconds.size(); ++f) {
    const Points game = GamePoints(game_, f);
    const Points reference = FilePoints(file, seconds[f]);
    Points seen = blender.At(seconds[f]);
    ASSERT_FALSE(seen.empty()) << "Blender has no sample at " << seconds[f] << " s";
    if (f == 0) {
      size = Diagonal(reference);
      blenderSize = Diagonal(seen);
      unitsPerMetre = UnitsPerMetre(size, blenderSize);
    }
    for (Point& p : seen) p = {p.x * unitsPerMetre, p.y * unitsPerMetre, p.z * unitsPerMetre};
    againstFile = std::max(againstFile, SetDistance(game, reference));
    againstBlender = std::max(againstBlender, SetDistance(game, seen));
  }
  std::printf("%s %s through %s: %zu frames, size %g, largest error %.4f%% of the size against the file's own "
              "skinning%s, %.4f%% against Blender's evaluated meshes\n",
              road.character, road.action, road.format, seconds.size(), size, 100.0 * againstFile / size,
              road.scaleMotion ? " (bone scale held at the bind's)" : "", 100.0 * againstBlender / size);
  RecordProperty("error_against_file_percent", std::to_string(100.0 * againstFile / size));
  RecordProperty("error_against_blender_percent", std::to_string(100.0 * againstBlender / size));
  EXPECT_LE(againstFile, 0.001 * size);
}

const Road kRoads[] = {
    {"biped", "walk", "fbx", false}, {"biped", "walk", "glb", false}, {"biped", "walk", "dae", false},
    {"biped", "idle", "fbx", false}, {"biped", "idle", "glb", false}, {"biped", "idle", "dae", false},
    {"kit", "swing", "fbx", false},  {"kit", "swing", "glb", false},  {"kit", "swing", "dae", false},
    {"rig", "flex", "fbx", true},    {"rig", "flex", "glb", true},    {"rig", "flex", "dae", true},
};

INSTANTIATE_TEST_SUITE_P(BlenderCharacters, BlenderRoad, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) {
                           return std::string(info.param.character) + "_" + info.param.action + "_" + info.param.format;
                         });

}  // namespace
