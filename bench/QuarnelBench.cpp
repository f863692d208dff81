// quarnel_bench [load|convert|all]
//
// Prints how long the converter takes on large synthetic models, beside a floor measured in the
// same run on the same file: reading it and parsing every number in it with std::from_chars,
// which no loader of this text format can beat.
//   load:    a ~100 MB model (100 bones, 40,000 vertices, 80,000 triangles, 6,400 frames);
//   convert: 100 bones, 20,000 vertices, 40,000 triangles, 1,000 frames.
// Each model is converted end to end, with the time of the load (and MB/s), of each stage and of
// each writer, the whole against the floor; then ComputeFrameBounds once through every SIMD path
// this processor runs, each against the SSE2 baseline.
//
// Every figure is given twice: wall-clock time, and the CPU time of this process (user and
// system). On a shared machine the wall clock also counts the time other programs hold the
// core, so the CPU time is the steadier figure; it leaves out waiting for the disk, which a
// writer does when its file replaces one (the bench writes each file twice, new and replacing). The
// floor and the load run in alternating rounds, so both meet the same disturbances, and the best
// round of each counts.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "ConversionFloor.h"
#include "ScratchFolder.h"
#include "SyntheticModel.h"
#include "core/Converter.h"
#include "core/FileIo.h"
#include "core/ModelLoader.h"
#include "core/RunConverter.h"
#include "stages/support/FrameBoundsPaths.h"
#include "writers/WriteMda.h"
#include "writers/WriteMdm.h"
#include "writers/WriteMds.h"

namespace {

std::unique_ptr<Converter> Load(const std::string& path) {
  auto converter = std::make_unique<Converter>();
  converter->inputFileName = path;
  if (!LoadModel(*converter)) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    std::exit(1);
  }
  return converter;
}

struct Model {
  std::unique_ptr<ScratchFolder> directory;
  std::string base;
  double megabytes = 0.0;
};

Model Generate(const char* name, const SyntheticModelSize& size) {
  Model model;
  model.directory = std::make_unique<ScratchFolder>();
  model.base = model.directory->Path(name);
  if (!WriteSyntheticModel(model.base + ".skl", size)) {
    std::fprintf(stderr, "cannot write %s.skl\n", model.base.c_str());
    std::exit(1);
  }
  model.megabytes = static_cast<double>(std::filesystem::file_size(model.base + ".skl")) / 1e6;
  std::printf("model: %d bones, %d vertices, %d triangles, %d frames: %.1f MB\n", size.bones,
              size.vertices, size.triangles, size.frames, model.megabytes);
  return model;
}

void PrintStep(const char* name, const Seconds& seconds) {
  std::printf("  %-26s %9.1f ms %9.1f ms\n", name, seconds.wall * 1e3, seconds.cpu * 1e3);
}

void PrintAgainstFloor(const char* name, const Seconds& seconds, const Seconds& floor) {
  std::printf("  %-26s %9.1f ms %9.1f ms  %.2fx the floor (CPU %.2fx)\n", name, seconds.wall * 1e3,
              seconds.cpu * 1e3, seconds.wall / floor.wall, seconds.cpu / floor.cpu);
}

// The floor and the load in alternating rounds; freeing the previous model is not part of
// loading. Returns the last loaded model.
std::unique_ptr<Converter> TimedFloorAndLoad(const Model& model, int rounds, Seconds* floor,
                                             Seconds* load) {
  volatile double sink = 0.0;
  std::unique_ptr<Converter> converter;
  *floor = kNoRunYet;
  *load = kNoRunYet;
  for (int round = 0; round < rounds; ++round) {
    KeepBest(*floor, SecondsOf([&] { sink = ParseFloor(model.base + ".skl"); }));
    converter.reset();
    KeepBest(*load, SecondsOf([&] { converter = Load(model.base + ".skl"); }));
  }
  std::printf("  %-26s %9.1f ms %9.1f ms  %7.1f MB/s\n", "parse floor (from_chars)",
              floor->wall * 1e3, floor->cpu * 1e3, model.megabytes / floor->wall);
  PrintAgainstFloor("LoadModel", *load, *floor);
  return converter;
}

// The three writers once each; nameSuffix tells the runs apart in the table.
Seconds TimedWriters(const Converter& converter, const std::string& nameSuffix) {
  const struct {
    const char* name;
    bool (*write)(const Converter&);
  } writers[] = {{"WriteMds", WriteMds}, {"WriteMdm", WriteMdm}, {"WriteMda", WriteMda}};
  Seconds total;
  for (const auto& writer : writers) {
    bool written = false;
    const Seconds seconds = SecondsOf([&] { written = writer.write(converter); });
    PrintStep((writer.name + nameSuffix).c_str(), seconds);
    total += seconds;
    if (!written) {
      std::exit(1);
    }
  }
  return total;
}

// The stages change the model, so they run once each, in order, on the loaded model.
Seconds TimedStagesAndWriters(Converter& converter) {
  Seconds total;
  int stageCount = 0;
  const ProcessingStage* stages = ProcessingStages(&stageCount);
  for (int i = 0; i < stageCount; ++i) {
    const Seconds seconds = SecondsOf([&] { stages[i].run(converter); });
    PrintStep(stages[i].name, seconds);
    total += seconds;
  }
  total += TimedWriters(converter, "");
  return total;
}

bool SameBounds(const std::vector<FrameBounds>& a, const std::vector<FrameBounds>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// ComputeFrameBounds again through each path that runs here, best of three, on the converted
// model; every path must give the stage's bits, or the figures would compare unequal work.
void TimedFrameBoundsPaths(Converter& converter) {
  const std::vector<FrameBounds> staged = converter.frameBounds;
  double baseline = 0.0;  // CPU seconds of the SSE2 path
  for (const FrameBoundsPath& path : FrameBoundsPaths()) {
    if (!path.runsHere()) {
      std::printf("  ComputeFrameBounds %-7s  not run: this processor lacks it\n", path.name);
      continue;
    }
    const Seconds seconds = BestSecondsOf(3, [&] { ComputeFrameBoundsWith(converter, path); });
    if (!SameBounds(converter.frameBounds, staged)) {
      std::fprintf(stderr, "the %s path gave other frame bounds\n", path.name);
      std::exit(1);
    }
    if (std::string(path.name) == "sse2") {
      baseline = seconds.cpu;
    }
    std::printf("  ComputeFrameBounds %-7s %9.1f ms %9.1f ms", path.name, seconds.wall * 1e3,
                seconds.cpu * 1e3);
    if (baseline > 0.0) {
      std::printf("  CPU %.2fx the sse2 path", seconds.cpu / baseline);
    }
    std::printf("%s\n", &path == &WidestFrameBoundsPath() ? "  (chosen)" : "");
  }
}

void BenchModel(const char* title, const char* name, const SyntheticModelSize& size, int rounds) {
  std::printf("== %s\n", title);
  const Model model = Generate(name, size);
  std::printf("  %-26s %12s %12s\n", "", "wall", "CPU");
  Seconds floor;
  Seconds load;
  std::unique_ptr<Converter> converter = TimedFloorAndLoad(model, rounds, &floor, &load);
  converter->baseName = model.base;
  Seconds total = load;
  total += TimedStagesAndWriters(*converter);
  PrintAgainstFloor("whole conversion", total, floor);
  // A second conversion replaces the files of the first; a replaced file waits for the disk.
  TimedWriters(*converter, " (replacing)");
  TimedFrameBoundsPaths(*converter);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "all";
  if (what != "load" && what != "convert" && what != "all") {
    std::fprintf(stderr, "usage: quarnel_bench [load|convert|all]\n");
    return 2;
  }
  if (what != "convert") {
    BenchModel("load", "large", SyntheticModelSize{100, 40000, 80000, 6400}, 3);
  }
  if (what != "load") {
    BenchModel("convert", "convert", SyntheticModelSize{100, 20000, 40000, 1000}, 5);
  }
  return 0;
}
