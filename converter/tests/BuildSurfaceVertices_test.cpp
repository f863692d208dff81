#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "ModelBuilder.h"
#include "stages/BuildSurfaceVertices.h"

namespace {

using namespace model_builder;

// Surface vertices as (source vertex, u, v), in list order.
struct Record {
  int vertexIndex;
  float u;
  float v;
  bool operator==(const Record& other) const {
    return vertexIndex == other.vertexIndex && u == other.u && v == other.v;
  }
};

std::vector<Record> Records(const Surface& surface) {
  std::vector<Record> records;
  for (const auto& record : surface.surfaceVertices) {
    records.push_back({record->vertexIndex, record->u, record->v});
  }
  return records;
}

std::vector<std::vector<int>> Triangles(const Surface& surface) {
  std::vector<std::vector<int>> triangles;
  for (const auto& triangle : surface.surfaceTriangles) {
    triangles.push_back({triangle->corners[0], triangle->corners[1], triangle->corners[2]});
  }
  return triangles;
}

void PrintTo(const Record& record, std::ostream* out) {
  *out << "{" << record.vertexIndex << ", " << record.u << ", " << record.v << "}";
}

float UlpsAbove(float value, int ulps) {
  for (int i = 0; i < ulps; ++i) {
    value = std::nextafter(value, 2.0f);
  }
  return value;
}

// Two corners of source vertex 0 whose coordinates differ as given: second corner first
// (it creates the record), then the first corner of a second triangle.
struct ToleranceCase {
  const char* label;
  float storedU, storedV;
  float laterU, laterV;
  bool shared;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ToleranceCase& c, std::ostream* out) { *out << c.label; }

class SurfaceVertexTolerance : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(SurfaceVertexTolerance, SharesOnlyWithinTheTolerance) {
  const ToleranceCase& c = GetParam();
  Converter converter;
  AddVertex(converter, {});
  AddVertex(converter, {});
  AddSurface(converter, 1, "surface1");
  AddTriangle(converter, 1, {0, c.storedU, c.storedV}, {1}, {1});
  AddTriangle(converter, 1, {0, c.laterU, c.laterV}, {1}, {1});

  BuildSurfaceVertices(converter);

  const Surface& surface = *converter.surfaces[0];
  if (c.shared) {
    // The record keeps the coordinates of the corner that made it.
    EXPECT_EQ(Records(surface), (std::vector<Record>{{0, c.storedU, c.storedV}, {1, 0, 0}}));
    EXPECT_EQ(Triangles(surface), (std::vector<std::vector<int>>{{0, 1, 1}, {0, 1, 1}}));
  } else {
    ASSERT_EQ(surface.surfaceVertices.size(), 3u);
    EXPECT_EQ(Triangles(surface), (std::vector<std::vector<int>>{{0, 1, 1}, {2, 1, 1}}));
    EXPECT_EQ(surface.surfaceVertices[2]->vertexIndex, 0);
  }
}

// At 0.75 a float step is 2^-24, so 1e-6 is 16.8 steps: 16 are within it and 17 are not,
// although 0.75 + 1e-6 rounded to float would reach the 17th.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceVertexTolerance,
    ::testing::Values(ToleranceCase{"Equal", 0.25f, 0.5f, 0.25f, 0.5f, true},
                      ToleranceCase{"ExactlyEpsilonAboveZero", 0.0f, 0.5f, 1e-6f, 0.5f, true},
                      ToleranceCase{"JustOverEpsilonAboveZero", 0.0f, 0.5f,
                                    std::nextafter(1e-6f, 1.0f), 0.5f, false},
                      ToleranceCase{"SixteenStepsAtThreeQuarters", 0.75f, 0.5f,
                                    UlpsAbove(0.75f, 16), 0.5f, true},
                      ToleranceCase{"SeventeenStepsAtThreeQuarters", UlpsAbove(0.75f, 17), 0.5f,
                                    0.75f, 0.5f, false},
                      ToleranceCase{"DifferentV", 0.25f, 0.5f, 0.25f, 0.5001f, false},
                      ToleranceCase{"NaNMatchesNothing", kNaN, 0.5f, kNaN, 0.5f, false}),
    [](const ::testing::TestParamInfo<ToleranceCase>& info) { return info.param.label; });

TEST(BuildSurfaceVertices, FirstMatchingRecordInCreationOrderWins) {
  Converter converter;
  AddVertex(converter, {});
  AddSurface(converter, 1, "surface1");
  // Records at u = 0 and u = 1.5e-6 are apart; u = 0.8e-6 lies within reach of both.
  AddTriangle(converter, 1, {0, 0.0f, 0}, {0, 1.5e-6f, 0}, {0, 0.8e-6f, 0});

  BuildSurfaceVertices(converter);

  const Surface& surface = *converter.surfaces[0];
  EXPECT_EQ(Records(surface), (std::vector<Record>{{0, 0.0f, 0}, {0, 1.5e-6f, 0}}));
  EXPECT_EQ(Triangles(surface), (std::vector<std::vector<int>>{{0, 1, 0}}));
  EXPECT_EQ(converter.vertexCopies[0], (std::vector<int32_t>{0, 1}));
}

TEST(BuildSurfaceVertices, SurfacesTakeTheirOwnTrianglesAndNumberVerticesByFirstUse) {
  Converter converter;
  for (int i = 0; i < 4; ++i) {
    AddVertex(converter, {});
  }
  AddSurface(converter, 5, "surface5");
  AddSurface(converter, 9, "surface9");
  AddSurface(converter, 5, "again5");
  AddSurface(converter, 4, "empty");
  AddTriangle(converter, 5, {3, 0, 0}, {1, 0, 0}, {2, 0, 0});
  AddTriangle(converter, 9, {1, 0, 0}, {2, 0, 0}, {0, 0, 0});
  AddTriangle(converter, 77, {0, 0, 0}, {1, 0, 0}, {2, 0, 0});
  AddTriangle(converter, 5, {2, 0, 0}, {1, 0, 0}, {0, 0, 0});

  BuildSurfaceVertices(converter);

  const std::vector<std::vector<int>> firstTriangles = {{0, 1, 2}, {2, 1, 3}};
  EXPECT_EQ(Triangles(*converter.surfaces[0]), firstTriangles);
  EXPECT_EQ(Records(*converter.surfaces[0]),
            (std::vector<Record>{{3, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
  // A source vertex used by two surfaces gets a record in each.
  EXPECT_EQ(Records(*converter.surfaces[1]),
            (std::vector<Record>{{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}));
  // Two surfaces with the same id both take its triangles.
  EXPECT_EQ(Triangles(*converter.surfaces[2]), firstTriangles);
  EXPECT_TRUE(converter.surfaces[3]->surfaceVertices.empty());
  EXPECT_TRUE(converter.surfaces[3]->surfaceTriangles.empty());
  // The triangle of surface id 77 belongs to no surface and is not counted.
  EXPECT_EQ(converter.totalTriangles, 5);
  EXPECT_EQ(converter.totalSurfaceVertices, 11);
}

TEST(BuildSurfaceVertices, RepeatedCornerKeepsTwoEqualIndices) {
  Converter converter;
  AddVertex(converter, {});
  AddVertex(converter, {});
  AddSurface(converter, 1, "surface1");
  AddTriangle(converter, 1, {0, 0.5f, 0.5f}, {1, 0, 0}, {0, 0.5f, 0.5f});

  BuildSurfaceVertices(converter);

  EXPECT_EQ(Triangles(*converter.surfaces[0]), (std::vector<std::vector<int>>{{0, 1, 0}}));
  EXPECT_EQ(converter.totalSurfaceVertices, 2);
}

TEST(BuildSurfaceVertices, NoSurfacesLeavesTotalsZeroAndTheWorkingTableAlone) {
  Converter converter;
  AddVertex(converter, {});
  AddTriangle(converter, 1, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  converter.vertexCopies = {{7}};
  converter.totalTriangles = 3;

  BuildSurfaceVertices(converter);

  EXPECT_EQ(converter.totalTriangles, 0);
  EXPECT_EQ(converter.totalSurfaceVertices, 0);
  EXPECT_EQ(converter.vertexCopies, (std::vector<std::vector<int32_t>>{{7}}));
}

}  // namespace
