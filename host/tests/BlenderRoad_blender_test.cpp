// Characters made in Blender (blender/make_characters.py), exported with Blender's own FBX,
// glTF and Collada exporters at their default settings, carried by brantwick and quarnel into
// game files. At every sample the game's placement is held against the exported file's own
// skinning (what this road loses) and measured against Blender's evaluated meshes (what the
// user saw). Vertices are matched by place, not by number (the game welds what the file splits):
// where they stand at the first sample, each to the nearest of the other set, which for meshes
// whose vertices stand centimetres apart and agree there is the vertex itself.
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

double Distance(const Point& a, const Point& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

using Points = std::vector<Point>;

std::size_t Nearest(const Point& p, const Points& to) {
  std::size_t nearest = 0;
  for (std::size_t q = 1; q < to.size(); ++q) {
    if (Distance(p, to[q]) < Distance(p, to[nearest])) nearest = q;
  }
  return nearest;
}

// Two sets of the same vertices, matched where they stand at the first sample: each vertex of
// either set to the nearest of the other. The figure at a sample is the largest distance between
// matched vertices.
class VertexMatch {
 public:
  VertexMatch(const Points& a, const Points& b) {
    for (const Point& p : a) toB_.push_back(Nearest(p, b));
    for (const Point& p : b) toA_.push_back(Nearest(p, a));
  }

  double Largest(const Points& a, const Points& b) const {
    double largest = 0.0;
    if (a.size() != toB_.size() || b.size() != toA_.size()) return INFINITY;
    for (std::size_t i = 0; i < a.size(); ++i)
      largest = std::max(largest, Distance(a[i], b[toB_[i]]));
    for (std::size_t j = 0; j < b.size(); ++j)
      largest = std::max(largest, Distance(b[j], a[toA_[j]]));
    return largest;
  }

 private:
  std::vector<std::size_t> toB_, toA_;
};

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
  // Blender's exporter carries what Blender shows. Its Collada exporter leaves out curves that
  // stay flat (the walk's forearms, keyed at one angle all through) and puts the kit's
  // bone-parented props elsewhere; the rig's scale and shape keys are not the game's to carry.
  bool blenderCarriesIt;
};

std::string ScenePath(const Road& road) {
  const std::string format = road.format;
  if (format == "dae") return kCharacters + "/" + road.character + "_" + road.action + ".dae";
  return kCharacters + "/" + road.character + "." + format;
}

void PrintTo(const Road& road, std::ostream* out) {
  *out << road.character << "_" << road.action << "_" << road.format;
}

// A clip as brantwick --list shows it.
struct ListedClip {
  int index = -1;
  int lastFrame = 0;  // the export's default end: the clip's last frame plus 1
  int frameRate = 0;
  bool rateFromKeys =
      false;  // the file gives no rate: brantwick paces the clip so that samples take keys
};

// The clip named after the action: FBX prefixes the armature's name ("Armature|walk"), and a
// Collada file holds the one action it was exported with.
ListedClip FindClip(const std::string& list, const std::string& action, bool only) {
  std::istringstream lines(list);
  ListedClip found;
  for (std::string line; std::getline(lines, line);) {
    int index = 0, last = 0, rate = 0;
    char name[256] = "";
    if (std::sscanf(line.c_str(), " %d \"%255[^\"]\": %*f s, frames 1 to %d at %d", &index, name,
                    &last, &rate) != 4) {
      continue;
    }
    const std::string clip = name;
    const bool named = clip == action || (clip.size() > action.size() &&
                                          clip.compare(clip.size() - action.size() - 1,
                                                       std::string::npos, "|" + action) == 0);
    if (only || named)
      found = {index, last, rate, line.find(", paced so that") != std::string::npos};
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
      points.push_back({p[0] + share * (q[0] - p[0]), p[1] + share * (q[1] - p[1]),
                        p[2] + share * (q[2] - p[2])});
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
  in.read(reinterpret_cast<char*>(places.values.data()),
          static_cast<std::streamsize>(places.values.size() * 4));
  if (!in) places.values.clear();
  return places;
}

// Where the game puts every vertex in a frame, in the scene's axes (the game's are the scene's
// turned a quarter turn about Z).
Points GamePoints(const inspect::GameModel& game, std::size_t frame) {
  const std::vector<inspect::ModelPose> poses =
      inspect::ComposeModelPoses(game.skeleton, game.animation.frames[frame]);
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
    export_ = RunCommand(
        {BRANTWICK_EXE, scene_, base_ + ".skl", "--animation", std::to_string(clip_.index)});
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
    const double pace = clip_.rateFromKeys ? double(ticksPerFrame) /
                                                 double((ticksPerFrame * (frames + 1) - 1) / frames)
                                           : 1.0;
    std::vector<double> seconds;
    for (int tick : ExportSampleTicks(1, clip_.lastFrame, clip_.frameRate, 20.0,
                                      static_cast<int>(ticksPerFrame))) {
      seconds.push_back(pace * double(tick - ticksPerFrame) / kTicksPerSecond);
    }
    return seconds;
  }

  Points FilePoints(const FileSkinning& file, double seconds, bool withoutScaleMotion) const {
    Points points;
    for (const aiVector3D& p : file.PlacedPoints(file.FirstTick() + seconds * file.TicksPerSecond(),
                                                 withoutScaleMotion)) {
      const aiVector3D up = zUp_ ? p : TurnedToZUp(p);
      points.push_back({up.x, up.y, up.z});
    }
    return points;
  }

  // brantwick names the bones whose scale changes and how far the largest change puts a vertex,
  // measured at the host's frames: near the farthest the game's samples stand from the file.
  void ExpectTheScaleNoticeSays(double measured) const {
    const std::string notice =
        "change scale during the clip from the bind pose, which the game's poses do not "
        "carry: a vertex lands up to ";
    const std::string::size_type at = export_.err.find(notice);
    ASSERT_NE(at, std::string::npos) << export_.err;
    EXPECT_EQ(export_.err.find(notice, at + 1), std::string::npos) << "said twice: " << export_.err;
    const std::string line = export_.err.substr(export_.err.rfind('\n', at) + 1);
    EXPECT_NE(line.find("middle\""), std::string::npos) << line;
    EXPECT_NEAR(std::stod(line.substr(line.find(notice) + notice.size())), measured,
                0.05 * measured)
        << line;
  }

  std::string scene_;
  bool zUp_ = false;
  ListedClip clip_;
  ScratchFolder scratch_;
  std::string base_;
  CommandRun export_;
  inspect::GameModel game_;
};

// The largest distances, over every sample, of the game's vertices from the file's own skinning
// (with bone scale held at the bind's where the format cannot carry it, and with it as the file
// has it) and from Blender's evaluated meshes.
struct Figures {
  std::size_t frames = 0;
  double size = 0.0;  // the diagonal of the file's bounds at the first sample
  double againstFile = 0.0;
  double againstFileWithScale = 0.0;
  double againstBlender = 0.0;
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
  Figures figures;
  figures.frames = seconds.size();
  double unitsPerMetre = 1.0;
  std::unique_ptr<VertexMatch> fileMatch, blenderMatch;
  for (std::size_t f = 0; f < seconds.size(); ++f) {
    const Points game = GamePoints(game_, f);
    const Points reference = FilePoints(file, seconds[f], road.scaleMotion);
    const Points withScale = FilePoints(file, seconds[f], false);
    Points seen = blender.At(seconds[f]);
    ASSERT_FALSE(seen.empty()) << "Blender has no sample at " << seconds[f] << " s";
    if (f == 0) {
      figures.size = Diagonal(reference);
      unitsPerMetre = UnitsPerMetre(figures.size, Diagonal(seen));
    }
    for (Point& p : seen) p = {p.x * unitsPerMetre, p.y * unitsPerMetre, p.z * unitsPerMetre};
    if (f == 0) {
      fileMatch = std::make_unique<VertexMatch>(game, reference);
      blenderMatch = std::make_unique<VertexMatch>(game, seen);
    }
    figures.againstFile = std::max(figures.againstFile, fileMatch->Largest(game, reference));
    figures.againstFileWithScale =
        std::max(figures.againstFileWithScale, fileMatch->Largest(game, withScale));
    figures.againstBlender = std::max(figures.againstBlender, blenderMatch->Largest(game, seen));
  }
  const double percent = 100.0 / figures.size;
  std::printf(
      "%s %s through %s: %zu frames, size %g, largest error %.4f%% of the size against the file's "
      "own "
      "skinning, %.4f%% against Blender's evaluated meshes",
      road.character, road.action, road.format, figures.frames, figures.size,
      percent * figures.againstFile, percent * figures.againstBlender);
  if (road.scaleMotion) {
    std::printf(" (bone scale held at the bind's; %.4f%% with the file's)",
                percent * figures.againstFileWithScale);
  }
  std::printf("\n");
  RecordProperty("error_against_file_percent", std::to_string(percent * figures.againstFile));
  RecordProperty("error_against_blender_percent", std::to_string(percent * figures.againstBlender));
  EXPECT_LE(figures.againstFile, 0.001 * figures.size);
  if (road.blenderCarriesIt) {
    EXPECT_LE(figures.againstBlender, 0.001 * figures.size);
  }
  if (road.scaleMotion) ExpectTheScaleNoticeSays(figures.againstFileWithScale);
}

const Road kRoads[] = {
    {"biped", "walk", "fbx", false, true},  {"biped", "walk", "glb", false, true},
    {"biped", "walk", "dae", false, false}, {"biped", "idle", "fbx", false, true},
    {"biped", "idle", "glb", false, true},  {"biped", "idle", "dae", false, true},
    {"kit", "swing", "fbx", false, true},   {"kit", "swing", "glb", false, true},
    {"kit", "swing", "dae", false, false},  {"rig", "flex", "fbx", true, false},
    {"rig", "flex", "glb", true, false},    {"rig", "flex", "dae", true, false},
};

INSTANTIATE_TEST_SUITE_P(BlenderCharacters, BlenderRoad, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) {
                           return std::string(info.param.character) + "_" + info.param.action +
                                  "_" + info.param.format;
                         });

// Brantwick's export of a scene: what it printed and the frames it wrote.
struct Export {
  CommandRun run;
  std::size_t frames = 0;
};

Export ExportScene(const ScratchFolder& folder, const std::string& scene, const std::string& clip) {
  Export exported;
  const std::string skl = folder.Path("exported.skl");
  exported.run = RunCommand({BRANTWICK_EXE, scene, skl, "--animation", clip});
  std::unique_ptr<Converter> model = LoadExportedModel(skl);
  if (exported.run.status == 0 && model) exported.frames = model->frames.size();
  return exported;
}

std::string ClipIndex(const std::string& scene, const std::string& action) {
  const bool collada = scene.size() > 4 && scene.compare(scene.size() - 4, 4, ".dae") == 0;
  return std::to_string(
      FindClip(RunCommand({BRANTWICK_EXE, "--list", scene}).out, action, collada).index);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Blender's Collada holds the active action over the scene's range, which the characters' script
// sets to the action's; FBX and glTF hold every action.
TEST(BlenderCharacters, AnActionHasTheSameFrameCountFromEveryFormat) {
  const std::pair<const char*, const char*> actions[] = {
      {"biped", "walk"}, {"biped", "idle"}, {"kit", "swing"}, {"rig", "flex"}};
  ScratchFolder folder;
  for (const auto& [character, action] : actions) {
    SCOPED_TRACE(std::string(character) + " " + action);
    std::map<std::string, std::size_t> frames;
    for (const char* format : {"fbx", "glb", "dae"}) {
      const Road road{character, action, format, false, false};
      const Export exported =
          ExportScene(folder, ScenePath(road), ClipIndex(ScenePath(road), action));
      ASSERT_EQ(exported.run.status, 0) << exported.run.err;
      frames[format] = exported.frames;
    }
    EXPECT_EQ(frames["glb"], frames["fbx"]);
    EXPECT_EQ(frames["dae"], frames["fbx"]);
  }
}

// The face's shape keys are said through the formats that carry them to assimp (Blender's
// Collada exporter leaves them out by default); the clip that keys only them is a glTF
// animation of its own, which moves no node; the walk's notice names the bone that travels.
TEST(BlenderCharacters, WhatTheGameCannotCarryIsSaidOncePerExport) {
  const std::string shapeKeys =
      "mesh \"Face\" has shape keys, which the game's mesh does not carry: only the basis shape is "
      "exported\n";
  ScratchFolder folder;
  for (const char* scene : {"rig.fbx", "rig.glb"}) {
    const CommandRun run = RunCommand(
        {BRANTWICK_EXE, kCharacters + "/" + scene, folder.Path("rig.skl"), "--animation", "all"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Occurrences(run.err, shapeKeys), 1u) << run.err;
  }
  const CommandRun collada =
      RunCommand({BRANTWICK_EXE, kCharacters + "/rig_flex.dae", folder.Path("rig.skl")});
  EXPECT_EQ(Occurrences(collada.err, "shape keys"), 0u) << collada.err;

  const CommandRun all = RunCommand(
      {BRANTWICK_EXE, kCharacters + "/rig.glb", folder.Path("rig.skl"), "--animation", "all"});
  EXPECT_EQ(
      Occurrences(all.err, "animation \"smiling\" moves no node: it exports as a still pose\n"), 1u)
      << all.err;
  EXPECT_EQ(Occurrences(all.err, "animation \"flex\" moves no node"), 0u) << all.err;
  const CommandRun list = RunCommand({BRANTWICK_EXE, "--list", kCharacters + "/rig.glb"});
  EXPECT_EQ(Occurrences(list.out, "\"smiling\": "), 1u);
  EXPECT_EQ(Occurrences(list.out, "0 channels, moves no node\n"), 1u) << list.out;
  EXPECT_EQ(Occurrences(list.out, "moves no node"), 1u) << list.out;
}

// Blender's armature stands still above the bone that walks; the walk's 4.5 m are past the
// travel quarnel takes out of a root's poses on its own, in the metres of glTF and Collada as in
// the centimetres of FBX.
TEST(BlenderCharacters, TheWalksTravellingBoneIsTheOneBothToolsName) {
  ScratchFolder folder;
  for (const char* file : {"biped.fbx", "biped.glb", "biped_walk.dae"}) {
    SCOPED_TRACE(file);
    const std::string scene = kCharacters + "/" + file;
    const Export walk = ExportScene(folder, scene, ClipIndex(scene, "walk"));
    EXPECT_NE(walk.run.err.find("(the topmost bone that travels here is \"root\")\n"),
              std::string::npos)
        << walk.run.err;
    const std::string base = folder.Path("exported");
    ASSERT_EQ(RunCommand({QUARNEL_EXE, base}).status, 0);
    const CommandRun kept = RunCommand({QUARNEL_INFO_EXE, "--check", base});
    EXPECT_NE(kept.out.find("\"root\", the topmost bone that travels"), std::string::npos)
        << kept.out;
    ASSERT_EQ(RunCommand({QUARNEL_EXE, base, "root", "root"}).status, 0);
    EXPECT_EQ(RunCommand({QUARNEL_INFO_EXE, "--check", base}).out, "");
  }
}

// The game finds a weapon's place by the tag bone's own name, through every format.
TEST(BlenderCharacters, TheKitsTagBoneKeepsItsName) {
  ScratchFolder folder;
  for (const char* file : {"kit.fbx", "kit.glb", "kit_swing.dae"}) {
    SCOPED_TRACE(file);
    const std::string scene = kCharacters + "/" + file;
    ASSERT_EQ(ExportScene(folder, scene, ClipIndex(scene, "swing")).run.status, 0);
    ASSERT_EQ(RunCommand({QUARNEL_EXE, folder.Path("exported")}).status, 0);
    const inspect::LoadedGameModel game = inspect::ReadGameFiles(folder.Path("exported"));
    std::size_t named = 0;
    const inspect::Skeleton& skeleton = game.model.skeleton;
    for (std::size_t bone = 0; bone < skeleton.bones.size(); ++bone)
      named += skeleton.Name(bone) == "tag_weapon" ? 1 : 0;
    EXPECT_EQ(named, 1u);
  }
}

}  // namespace
