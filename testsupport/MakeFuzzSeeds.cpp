// make_fuzz_seeds SKL_CORPUS GAME_FILES_CORPUS
//
// Writes a small instance of every hostile shape into the fuzz targets' seed corpora, so that
// mutations start next to the slow paths: each model as a ".skl" for skl_conversion_fuzzer,
// and each game-file shape, converted and damaged, in
// game_files_fuzzer's layout (uint32 skeleton size, uint32 mesh size, the three files' bytes).
// The seeds are kept in the repository; run this again when the shapes change.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostileGameFiles.h"
#include "HostileSkl.h"
#include "ScratchFolder.h"
#include "core/CommandLine.h"
#include "core/Converter.h"
#include "core/RunConverter.h"

namespace {

// Large enough that every slow path is taken (more than 16 weights, 8 records of one vertex, 32
// faces at a vertex; more placement than the game-file target's budget), small enough for the
// fuzzers' 64 KB inputs.
int SeedCount(HostileShape shape) { return shape == HostileShape::kManyFrames ? 200 : 40; }

using Bytes = std::vector<unsigned char>;

void AppendSize(Bytes& out, std::size_t size) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<unsigned char>(size >> (8 * i)));
  }
}

// Converts the shape's model in a scratch folder and answers the fuzz input of its files.
Bytes GameFilesInput(const HostileGameFileShape& shape, const std::filesystem::path& scratch) {
  const std::string base = (scratch / shape.name).string();
  std::ofstream(base + ".skl", std::ios::binary) << HostileSkl(shape.model, SeedCount(shape.model));
  Converter converter;
  const char* const argv[] = {"quarnel", base.c_str()};
  if (RunConverter(converter, 2, argv) != 0) {
    std::fprintf(stderr, "make_fuzz_seeds: %s did not convert\n", shape.name);
    std::exit(1);
  }
  const Bytes mds = ReadFileContentBytes(base + ".mds");
  const Bytes mdm = ReadFileContentBytes(base + ".mdm");
  Bytes mda = ReadFileContentBytes(base + ".mda");
  if (shape.nanAnimation) {
    FillAnimationWithNaN(mda);
  }
  Bytes input;
  AppendSize(input, mds.size());
  AppendSize(input, mdm.size());
  for (const Bytes* file : {&mds, &mdm, static_cast<const Bytes*>(&mda)}) {
    input.insert(input.end(), file->begin(), file->end());
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds SKL_CORPUS GAME_FILES_CORPUS\n");
    return 2;
  }
  const std::filesystem::path sklCorpus = argv[1];
  const std::filesystem::path gameCorpus = argv[2];
  for (const HostileShapeName& shape : HostileShapes()) {
    std::ofstream(sklCorpus / (std::string("hostile_") + shape.name + ".skl"), std::ios::binary)
        << HostileSkl(shape.shape, SeedCount(shape.shape));
  }
  // The models behind the game-file shapes are hostile to the converter's bone stages too.
  for (const HostileGameFileShape& shape : HostileGameFileShapes()) {
    if (!shape.nanAnimation) {
      std::ofstream(sklCorpus / (std::string("hostile_") + shape.name + ".skl"), std::ios::binary)
          << HostileSkl(shape.model, SeedCount(shape.model));
    }
  }
  const ScratchFolder scratch;
  for (const HostileGameFileShape& shape : HostileGameFileShapes()) {
    WriteFileContents((gameCorpus / (std::string("hostile_") + shape.name)).string(),
                      GameFilesInput(shape, scratch.Path()));
  }
  return 0;
}
