// Models made to exhaust the converter: many surfaces of one id (each takes every triangle of
// that id), a vertex that every triangle uses, a vertex with thousands of weights. Each is made
// by a small generator here. Their outputs must be exactly those of the plain path, in which
// every surface is built and given normals on its own; a model whose mesh file could not be
// addressed is refused before it is built; running out of memory is reported, not an abort.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RunQuarnel.h"
#include "WriterTesting.h"
#include "core/CommandLine.h"
#include "core/ModelLoader.h"
#include "core/RunConverter.h"
#include "stages/BuildSurfaceVertices.h"
#include "stages/ComputeVertexNormals.h"
#include "writers/WriteMda.h"
#include "writers/WriteMdm.h"
#include "writers/WriteMds.h"

namespace {

using namespace writer_testing;

struct HostileShape {
  const char* name;
  std::vector<int> surfaceIds;  // in file order; ids repeat
  int fanTriangles;             // triangles of id 1 that all use vertex 0 at one uv
  int weightsOnVertexZero;
};

std::vector<int> Repeat(int id, int count) {
  return std::vector<int>(static_cast<std::size_t>(count), id);
}

// Two bones in two frames; vertex 0 carries the fan and the heavy weights; vertices 1-3 make a
// small mesh of ids 1 and 2 with a texture seam, so that the copies have real content.
std::string HostileModel(const HostileShape& shape) {
  std::string text = "ExportedSkelAnim Ver 1\nNumSurfaces " + std::to_string(shape.surfaceIds.size()) + "\n";
  for (const int id : shape.surfaceIds) {
    text += "Surface " + std::to_string(id) + " s\n";
  }
  text += "NumBones 2\nBone 0 -1 root\nBone 1 0 arm\nNumVerts 4\nVert 0\nNumBones " +
          std::to_string(shape.weightsOnVertexZero) + "\n";
  for (int w = 0; w < shape.weightsOnVertexZero; ++w) {
    text += "Bone " + std::to_string(w % 2) + " 0.5 " + std::to_string(w % 7) + " 1 0\n";
  }
  text +=
      "Vert 1\nNumBones 1\nBone 1 1 2 0 0\n"
      "Vert 2\nNumBones 2\nBone 0 0.75 0 3 0\nBone 1 0.25 0 3 1\n"
      "Vert 3\nNumBones 1\nBone 0 1 1 1 1\n";
  text += "NumTris " + std::to_string(shape.fanTriangles + 3) + "\n";
  for (int t = 0; t < shape.fanTriangles; ++t) {
    text += "Tri 1 0 0.5 0.5 0 0.5 0.5 0 0.5 0.5\n";
  }
  text +=
      "Tri 1 1 0 0 2 1 0 3 0 1\n"
      "Tri 2 1 0 0 3 0 1 2 1 1\n"
      "Tri 1 3 0.25 1 2 1 0 1 0.5 0\n";
  text += "NumFrames 2\n";
  const char* const poses[2] = {"Offset 0 0 0\nX 1 0 0\nY 0 1 0\nZ 0 0 1\n",
                                "Offset 1 2 3\nX 0 1 0\nY -1 0 0\nZ 0 0 1\n"};
  for (int f = 0; f < 2; ++f) {
    text += "Frame " + std::to_string(f) + "\nBone 0\n" + poses[f] + "Bone 1\n" + poses[1 - f];
  }
  return text;
}

// The definition of the average: a face counts unless a later face in the list is within the
// parallel threshold, every later face tried.
Vec3 PlainAverageFaceNormals(const Surface& surface, const std::vector<int>& triangles) {
  Vec3 sum{0.0f, 0.0f, 0.0f};
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    bool repeated = false;
    for (std::size_t j = i + 1; j < triangles.size() && !repeated; ++j) {
      const Vec3& a = surface.faceNormals[triangles[i]];
      const Vec3& b = surface.faceNormals[triangles[j]];
      repeated = static_cast<double>(a.x * b.x + a.y * b.y + a.z * b.z) > 0.9900000002235174;
    }
    if (!repeated) {
      const Vec3& n = surface.faceNormals[triangles[i]];
      sum = Vec3{sum.x + n.x, sum.y + n.y, sum.z + n.z};
    }
  }
  Vec3Normalize(sum);
  return sum;
}

// Lists of faces drawn from a small pool of normals, so that equal values, near-parallel ones
// and opposite ones all repeat in every order.
TEST(AverageFaceNormals, AgreesBitForBitWithTheDefinitionOnRandomLists) {
  std::mt19937 random(77);
  std::uniform_real_distribution<float> component(-1.0f, 1.0f);
  std::uniform_int_distribution<int> pick(0, 5);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<Vec3> pool;
    for (int k = 0; k < 4; ++k) {
      Vec3 normal{component(random), component(random), component(random)};
      Vec3Normalize(normal);
      pool.push_back(normal);
    }
    pool.push_back(Vec3{pool[0].x, pool[0].y, pool[0].z + 0.01f});  // near-parallel to one
    pool.push_back(Vec3{-0.0f, 0.0f, 0.0f});                        // a zero-area face
    Surface surface;
    std::vector<int> triangles;
    const int count = 1 + trial % 40;
    for (int t = 0; t < count; ++t) {
      surface.faceNormals.push_back(pool[pick(random)]);
      triangles.push_back(t);
    }
    const Vec3 expected = PlainAverageFaceNormals(surface, triangles);
    const Vec3 actual = AverageFaceNormals(surface, triangles);
    ASSERT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0) << "trial " << trial;
  }
}

void BuildEverySurfaceOnItsOwn(Converter& converter) {
  converter.totalTriangles = 0;
  converter.totalSurfaceVertices = 0;
  for (auto& surface : converter.surfaces) {
    BuildSurface(converter, *surface);
    converter.totalTriangles += static_cast<int32_t>(surface->surfaceTriangles.size());
    converter.totalSurfaceVertices += static_cast<int32_t>(surface->surfaceVertices.size());
  }
}

void ComputeEverySurfacesNormalsOnItsOwn(Converter& converter) {
  for (auto& surface : converter.surfaces) {
    ComputeFaceNormals(converter, *surface);
    std::vector<std::vector<int>> trianglesAt(surface->surfaceVertices.size());
    for (std::size_t t = 0; t < surface->surfaceTriangles.size(); ++t) {
      for (const int32_t corner : surface->surfaceTriangles[t]->corners) {
        trianglesAt[corner].push_back(static_cast<int>(t));
      }
    }
    for (std::size_t j = 0; j < trianglesAt.size(); ++j) {
      const Vec3 average = PlainAverageFaceNormals(*surface, trianglesAt[j]);
      surface->surfaceVertices[j]->normal =
          NormalToBoneSpace(converter, *surface, static_cast<int>(j), average, 0);
    }
  }
}

// The whole conversion with the two stages that surfaces of one id share replaced by the
// plain per-surface work.
void ConvertPlainly(const std::string& base) {
  Converter converter;
  const char* const argv[] = {"quarnel", base.c_str()};
  ASSERT_TRUE(ParseCommandLine(converter, 2, argv));
  ASSERT_TRUE(LoadModel(converter));
  int count = 0;
  const ProcessingStage* stages = ProcessingStages(&count);
  for (int i = 0; i < count; ++i) {
    const std::string name = stages[i].name;
    if (name == "BuildSurfaceVertices") {
      BuildEverySurfaceOnItsOwn(converter);
    } else if (name == "ComputeVertexNormals") {
      ComputeEverySurfacesNormalsOnItsOwn(converter);
    } else {
      stages[i].run(converter);
    }
  }
  ASSERT_TRUE(WriteMds(converter) && WriteMdm(converter) && WriteMda(converter));
}

class HostileModels : public ::testing::TestWithParam<HostileShape> {};

TEST_P(HostileModels, WriteTheBytesOfThePlainPath) {
  ScratchDirectory directory;
  const std::string model = HostileModel(GetParam());
  WriteText(directory.Path("shared.skl"), model);
  WriteText(directory.Path("plain.skl"), model);

  const ProgramRun run = RunQuarnelOn(directory.Path("shared"));
  ASSERT_EQ(run.status, 0) << run.printed;
  ConvertPlainly(directory.Path("plain"));

  for (const char* extension : {".mds", ".mdm", ".mda"}) {
    const Bytes shared = ReadBytes(directory.Path(std::string("shared") + extension));
    EXPECT_FALSE(shared.empty()) << extension;
    EXPECT_EQ(shared, ReadBytes(directory.Path(std::string("plain") + extension))) << extension;
  }
}

std::vector<int> MixedIds() {
  std::vector<int> ids;
  for (int i = 0; i < 12; ++i) {
    ids.push_back(i % 3 == 2 ? 2 : 1);
  }
  ids.push_back(9);  // takes no triangle
  return ids;
}

INSTANTIATE_TEST_SUITE_P(
    SmallSizes, HostileModels,
    ::testing::Values(HostileShape{"many_surfaces_one_fan", Repeat(1, 30), 30, 1},
                      HostileShape{"many_surfaces_one_heavy_vertex", Repeat(1, 20), 1, 300},
                      HostileShape{"ids_interleaved_last_one_copied", MixedIds(), 5, 3},
                      HostileShape{"copies_of_an_id_without_triangles", Repeat(4, 5), 2, 1}),
    [](const ::testing::TestParamInfo<HostileShape>& info) { return std::string(info.param.name); });

// At this size the work used to grow with the cube of the count (minutes); every copy is
// still written in full.
TEST(HostileModel, SixHundredSurfacesOfOneFanConvertInFull) {
  ScratchDirectory directory;
  constexpr uint64_t kCount = 600;
  WriteText(directory.Path("fan.skl"), HostileModel({"fan", Repeat(1, kCount), kCount, 1}));
  const ProgramRun run = RunQuarnelOn(directory.Path("fan"));
  ASSERT_EQ(run.status, 0) << run.printed;
  // Every surface takes the fan and the two mesh triangles of id 1.
  const Bytes mdm = ReadBytes(directory.Path("fan.mdm"));
  ASSERT_GE(mdm.size(), 36u);
  const std::vector<int32_t> header = ReadInts(mdm, 8, 3);
  EXPECT_EQ(header[0], static_cast<int32_t>(kCount));
  EXPECT_EQ(header[1], static_cast<int32_t>(kCount * (kCount + 2)));
}

// Twenty-five thousand surfaces of one id, each with a vertex of 5,000 weights: a mesh file of
// about 2.5 GB, past what its 32-bit offsets address. Refused before anything is built.
TEST(HostileModel, MeshPastTheFormatsOffsetsIsRefusedBeforeBuilding) {
  ScratchDirectory directory;
  WriteText(directory.Path("big.skl"), HostileModel({"big", Repeat(1, 25000), 1, 5000}));
  const ProgramRun run = RunQuarnelOn(directory.Path("big"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.printed, "Cannot write " + directory.Path("big") + ".mdm: File too large\n");
  EXPECT_EQ(directory.Names(), (std::vector<std::string>{"big.skl"}));
}

// A mesh file of about 1 GB fits the format but not a 400 MB address space.
TEST(HostileModel, RunningOutOfMemoryIsReportedAndLeavesNoPartialFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit a small address space";
#endif
  ScratchDirectory directory;
  WriteText(directory.Path("big.skl"), HostileModel({"big", Repeat(1, 10000), 1, 5000}));
  const ProgramRun run = RunQuarnelWithMemoryLimit("'" + directory.Path("big") + "'", 400 * 1024);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.printed, "Out of memory\n");
  // The skeleton is written before the mesh is; nothing of the mesh or animation remains.
  EXPECT_EQ(directory.Names(), (std::vector<std::string>{"big.mds", "big.skl"}));
}

}  // namespace
