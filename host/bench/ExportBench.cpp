// export_bench [demo|synthetic|all]
//
// Prints what an export costs through the brantwick host: every sample sets the host's time
// and looks every bone up by walking the scene, so the cost grows with samples x bones x
// nodes. Each node's world transform is worked out once per host time; the synthetic scene
// counts its local transform evaluations to show it.
//   demo:      X/Testwuson.X from assimp's test models with its walk, as the demo exports it.
//   synthetic: 200 bones (199 animated nodes and a skinned mesh node of 5,000 vertices),
//              2,000 samples.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "MeshObject.h"
#include "ModifiedObject.h"
#include "PluginLibrary.h"
#include "SceneImport.h"
#include "ScratchFolder.h"
#include "SkinModifier.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs one export of the scene with the plug-in's default options (no user interface is
// installed, so the options dialog keeps them) and answers its seconds.
double ExportSeconds(MemoryScene* scene, const std::string& output) {
  PluginLibrary library(BRANTWICK7_PATH);
  if (!library.Usable()) {
    std::fprintf(stderr, "export_bench: %s\n", library.Error().c_str());
    std::exit(1);
  }
  std::unique_ptr<SceneExport> exporter = library.CreateExporter();
  int answer = 0;
  double seconds =
      SecondsOf([&] { answer = exporter->DoExport(output.c_str(), scene, scene, true, 0); });
  if (answer != 1) {
    std::fprintf(stderr, "export_bench: the export of %s failed\n", output.c_str());
    std::exit(1);
  }
  return seconds;
}

int SampleCount(const MemoryScene& scene) {
  TimeInterval range = const_cast<MemoryScene&>(scene).GetAnimRange();
  int frames = range.end / GetTicksPerFrame() - range.start / GetTicksPerFrame() + 1;
  return static_cast<int>(20.0 / GetFrameRate() * frames);
}

void BenchDemo(const std::string& folder) {
  std::string path = std::string(ASSIMP_TEST_MODELS) + "/X/Testwuson.X";
  ImportResult imported;
  double importSeconds = SecondsOf([&] { imported = ImportScene(path, "Wuson_Walk"); });
  if (!imported.imported) {
    std::fprintf(stderr, "export_bench: %s\n", imported.error.c_str());
    std::exit(1);
  }
  SetFrameRate(imported.imported->frameRate);
  MemoryScene* scene = imported.imported->scene.get();
  double exportSeconds = ExportSeconds(scene, folder + "/demo.skl");
  int samples = SampleCount(*scene);
  std::printf(
      "export demo      X/Testwuson.X walk: %4zu bones, %5d samples: import %7.3f s, export %7.3f "
      "s, "
      "%8.1f us per sample\n",
      imported.imported->nodes.size(), samples, importSeconds, exportSeconds,
      1e6 * exportSeconds / samples);
}

// A local transform that turns about Z and counts how often it is asked.
class SwayingTransform : public LocalTransformSource {
 public:
  SwayingTransform(float phase, long long* asked) : phase_(phase), asked_(asked) {}
  Matrix3 LocalAt(TimeValue t) const override {
    ++*asked_;
    float angle = 0.3f * std::sin(static_cast<float>(t) * 0.001f + phase_);
    return RotationZMatrix(angle) * TranslationMatrix(Point3(0.0f, 0.0f, 1.0f));
  }

 private:
  float phase_;
  long long* asked_;
};

// 199 animated nodes in four limbs from one root, and a mesh node skinned to them.
void BuildSyntheticScene(MemoryScene* scene, long long* asked) {
  std::vector<MemoryNode*> bones;
  MemoryNode* root = scene->AddNode("root");
  root->SetLocalTransformSource(std::make_unique<SwayingTransform>(0.0f, asked));
  bones.push_back(root);
  for (int b = 1; b < 199; ++b) {
    MemoryNode* parent = b <= 4 ? root : bones[static_cast<std::size_t>(b - 4)];
    MemoryNode* bone = scene->AddNode("bone" + std::to_string(b), parent);
    bone->SetLocalTransformSource(std::make_unique<SwayingTransform>(0.1f * b, asked));
    bones.push_back(bone);
  }
  MeshData mesh;
  for (int i = 0; i < 5000; ++i)
    mesh.vertices.push_back(Point3(0.01f * (i % 100), 0.01f * (i / 100), 1.0f));
  for (std::uint32_t i = 0; i + 101 < 5000; i += 2)
    mesh.faces.push_back(MakeFace(i, i + 1, i + 100));
  auto stack = std::make_unique<ModifiedObject>(std::make_unique<MeshObject>(mesh));
  SkinModifier* skin = stack->AddModifierBelow<SkinModifier>();
  for (MemoryNode* bone : bones) skin->AddBone(bone);
  std::vector<std::vector<SkinAssignment>> weights;
  for (int i = 0; i < 5000; ++i) weights.push_back({{i % 199, 0.75f}, {(i + 7) % 199, 0.25f}});
  MemoryNode* body = scene->AddNode("body");
  skin->SetWeights(body, std::move(weights));
  body->SetObject(std::move(stack));
}

void BenchSynthetic(const std::string& folder) {
  SetFrameRate(30);
  MemoryScene scene;
  long long asked = 0;
  BuildSyntheticScene(&scene, &asked);
  // Frames 1 to 3000 sampled 20 times a second at 30 frames a second: 2,000 samples.
  scene.SetAnimRange(160, 3000 * 160);
  asked = 0;
  double exportSeconds = ExportSeconds(&scene, folder + "/synthetic.skl");
  int samples = SampleCount(scene);
  std::printf(
      "export synthetic 200 bones, 201 nodes: %5d samples: export %7.3f s, %8.1f us per sample, "
      "%.1f local transform evaluations per sample\n",
      samples, exportSeconds, 1e6 * exportSeconds / samples, static_cast<double>(asked) / samples);
}

}  // namespace

int main(int argc, char** argv) {
  std::string which = argc > 1 ? argv[1] : "all";
  const ScratchFolder folder;
  if (which == "demo" || which == "all") BenchDemo(folder.Path());
  if (which == "synthetic" || which == "all") BenchSynthetic(folder.Path());
  return 0;
}
