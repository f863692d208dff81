#include "HostileSkl.h"

#include <cmath>
#include <cstdio>

namespace {

// Every number goes out with nine significant digits, which is enough to read back the float
// it came from: coordinates a tenth of the texture tolerance apart stay apart.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(static_cast<float>(value)));
  return text;
}

std::string Header(int surfaceCount, int firstId) {
  std::string text = "ExportedSkelAnim Ver 1\nNumSurfaces " + std::to_string(surfaceCount) + "\n";
  for (int i = 0; i < surfaceCount; ++i) {
    text += "Surface " + std::to_string(firstId + i) + " s" + std::to_string(i) + "\n";
  }
  return text + "NumBones 2\nBone 0 -1 root\nBone 1 0 arm\n";
}

std::string Weight(int bone, double weight, double x, double y, double z) {
  return "Bone " + std::to_string(bone) + " " + Number(weight) + " " + Number(x) + " " + Number(y) +
         " " + Number(z) + "\n";
}

std::string VertexHeading(int index, int weightCount) {
  return "Vert " + std::to_string(index) + "\nNumBones " + std::to_string(weightCount) + "\n";
}

// A vertex held by the root alone, at (x, y, z) in frame 0.
std::string PlacedVertex(int index, double x, double y, double z) {
  return VertexHeading(index, 1) + Weight(0, 1.0, x, y, z);
}

struct Corner {
  int vertex;
  double u;
  double v;
};

std::string Triangle(int id, const Corner& a, const Corner& b, const Corner& c) {
  std::string text = "Tri " + std::to_string(id);
  for (const Corner* corner : {&a, &b, &c}) {
    text +=
        " " + std::to_string(corner->vertex) + " " + Number(corner->u) + " " + Number(corner->v);
  }
  return text + "\n";
}

// Two frames: the bones at rest, then the root turned a quarter about Z and moved, so that
// the placement of every weight shows in the animation's bounds.
std::string Frames() {
  const char* const rest = "Offset 0 0 0\nX 1 0 0\nY 0 1 0\nZ 0 0 1\n";
  const char* const moved = "Offset 1 2 3\nX 0 1 0\nY -1 0 0\nZ 0 0 1\n";
  return std::string("NumFrames 2\nFrame 0\nBone 0\n") + rest + "Bone 1\n" + moved +
         "Frame 1\nBone 0\n" + moved + "Bone 1\n" + rest;
}

// Vertices 1 to 3 and two triangles of surface id 1 with vertex 0, so that the heavy vertex is
// written out; the vertices named first come before them.
std::string SmallMeshAfterVertexZero() {
  return PlacedVertex(1, 1, 0, 0) + PlacedVertex(2, 0, 1, 0) + PlacedVertex(3, 1, 1, 0.5) +
         "NumTris 2\n" + Triangle(1, {0, 0, 0}, {1, 1, 0}, {2, 0, 1}) +
         Triangle(1, {1, 1, 0}, {3, 1, 1}, {2, 0, 1});
}

// Rising in runs of three equal weights, from near 0 to 0.5: every pass of an exchange sort
// moves the heaviest of what is left from the far end, and equal weights meet at every step.
std::string ManyWeights(int count) {
  std::string text = Header(1, 1) + "NumVerts 4\n" + VertexHeading(0, count);
  const double runs = count / 3 + 1;
  for (int i = 0; i < count; ++i) {
    text += Weight(i % 2, 0.5 * (i / 3 + 1) / runs, i % 7, 1, (i % 5) * 0.5);
  }
  return text + SmallMeshAfterVertexZero() + Frames();
}

// Equal weights with a heavier one now and then: the heavier ones reorder the equal ones, and
// every offset differs, so the order they end in shows in the mesh file.
std::string EqualWeights(int count) {
  std::string text = Header(1, 1) + "NumVerts 4\n" + VertexHeading(0, count);
  for (int i = 0; i < count; ++i) {
    const bool heavier = i % 64 == 63 || i + 1 == count;
    text += Weight(i % 2, heavier ? 0.5 : 0.25, i % 11, (i % 13) * 0.25, i % 3);
  }
  return text + SmallMeshAfterVertexZero() + Frames();
}

// Texture coordinates of vertex 0 in runs of four: a new one, one 1.5e-6 below it (a record of
// its own), one between them (within reach of both: the first record wins, although the
// second lies lower) and one 1e-7 past the first. The runs cross zero, and v wanders within
// the tolerance too.
std::string ManyUvs(int count) {
  static const double kWithinRun[4] = {1.5e-6, 0.0, 0.8e-6, 1.6e-6};
  std::string text = Header(1, 1) + "NumVerts 3\n" + PlacedVertex(0, 0, 0, 0) +
                     PlacedVertex(1, 1, 0, 0) + PlacedVertex(2, 0, 1, 0) + "NumTris " +
                     std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    const double u = (i / 4 - count / 8) * 8e-6 + kWithinRun[i % 4];
    const double v = 0.25 + (i % 3) * 4e-7;
    text += Triangle(1, {0, u, v}, {1, 1, 0}, {2, 0, 1});
  }
  return text + Frames();
}

struct Point {
  double x, y, z;
};

// Point i of n spread evenly over the unit sphere along a spiral.
Point SpiralPoint(int i, int n) {
  const double z = 1.0 - (2.0 * i + 1.0) / n;
  const double r = std::sqrt(1.0 - z * z);
  const double angle = 2.399963229728653 * i;  // the golden angle
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Point Cross(const Point& a, const Point& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// p turned about the unit axis by the angle whose cosine is c.
Point Turned(const Point& p, const Point& axis, double c) {
  const double s = std::sqrt(1.0 - c * c);
  const Point k = Cross(axis, p);
  const double along = Dot(axis, p) * (1.0 - c);
  return {p.x * c + k.x * s + axis.x * along, p.y * c + k.y * s + axis.y * along,
          p.z * c + k.z * s + axis.z * along};
}

// A fan about vertex 0 at the origin over rim points spread on the sphere, so that no two
// faces share their normal's bits. Every eighth face has a twin turned about their shared
// edge until their normals' dot product is within a hair of the 0.99 that makes two faces one
// direction, on either side of it.
std::string ManyNormals(int count) {
  static const double kNearTheThreshold[7] = {-1e-6, -2e-7, -1e-7, 0.0, 1e-7, 2e-7, 1e-6};
  const int rim = count + 1;
  const int twins = count / 8;
  std::string vertices =
      "NumVerts " + std::to_string(1 + rim + twins) + "\n" + PlacedVertex(0, 0, 0, 0);
  for (int j = 0; j < rim; ++j) {
    const Point p = SpiralPoint(j, rim);
    vertices += PlacedVertex(1 + j, p.x, p.y, p.z);
  }
  std::string triangles = "NumTris " + std::to_string(count + twins) + "\n";
  const Corner centre{0, 0, 0};
  for (int j = 0; j < count; ++j) {
    triangles += Triangle(1, centre, {1 + j, 1, 0}, {2 + j, 0, 1});
    if (j % 8 == 7) {
      const int twin = 1 + rim + j / 8;
      const Point q = Turned(SpiralPoint(j + 1, rim), SpiralPoint(j, rim),
                             0.99 + kNearTheThreshold[(j / 8) % 7]);
      vertices += PlacedVertex(twin, q.x, q.y, q.z);
      triangles += Triangle(1, centre, {1 + j, 1, 0}, {twin, 0, 1});
    }
  }
  return Header(1, 1) + vertices + triangles + Frames();
}

// Surfaces of distinct ids, most without a triangle, over vertices without weights; the few
// triangles go to the first and the last id.
std::string ManySurfaceIds(int count) {
  std::string text = Header(count, 0) + "NumVerts " + std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i) {
    text += VertexHeading(i, 0);
  }
  text += "NumTris 2\n" + Triangle(0, {0, 0, 0}, {count / 2, 1, 0}, {count - 1, 0, 1}) +
          Triangle(count - 1, {count - 1, 0, 0}, {count / 3, 1, 0}, {0, 0, 1});
  return text + Frames();
}

// A chain of bones, the last one holding the triangle's vertices, so that the converter keeps
// every bone; one frame, each bone a step along X from its parent.
std::string LongBoneChain(int count) {
  std::string text = "ExportedSkelAnim Ver 1\nNumSurfaces 1\nSurface 1 s0\nNumBones " +
                     std::to_string(count) + "\n";
  for (int bone = 0; bone < count; ++bone) {
    text += "Bone " + std::to_string(bone) + " " + std::to_string(bone - 1) + " b" +
            std::to_string(bone) + "\n";
  }
  text += "NumVerts 3\n";
  const std::string last = std::to_string(count - 1);
  for (int v = 0; v < 3; ++v) {
    text += VertexHeading(v, 1) + "Bone " + last + " 1 " + Number(v == 1) + " " + Number(v == 2) +
            " 0\n";
  }
  text += "NumTris 1\n" + Triangle(1, {0, 0, 0}, {1, 1, 0}, {2, 0, 1}) + "NumFrames 1\nFrame 0\n";
  for (int bone = 0; bone < count; ++bone) {
    text += "Bone " + std::to_string(bone) + "\nOffset " + (bone == 0 ? "0" : "1") +
            " 0 0\nX 1 0 0\nY 0 1 0\nZ 0 0 1\n";
  }
  return text;
}

// A strip of count triangles held by two bones, and count frames in which the second bone
// turns: placing every vertex of every frame costs the square of the model's size.
std::string ManyFrames(int count) {
  const int columns = (count + 1) / 2 + 1;
  std::string text = Header(1, 1) + "NumVerts " + std::to_string(2 * columns) + "\n";
  for (int c = 0; c < columns; ++c) {
    for (int row = 0; row < 2; ++row) {
      text += VertexHeading(2 * c + row, 2) + Weight(0, 0.5, c * 0.01, row, 0) +
              Weight(1, 0.5, c * 0.01, row, 0.5);
    }
  }
  text += "NumTris " + std::to_string(count) + "\n";
  for (int t = 0; t < count; ++t) {
    const int c = t / 2;
    const double u = c * 0.01;
    text += t % 2 == 0 ? Triangle(1, {2 * c, u, 0}, {2 * c + 2, u + 0.01, 0}, {2 * c + 1, u, 1})
                       : Triangle(1, {2 * c + 1, u, 1}, {2 * c + 2, u + 0.01, 0},
                                  {2 * c + 3, u + 0.01, 1});
  }
  text += "NumFrames " + std::to_string(count) + "\n";
  for (int f = 0; f < count; ++f) {
    const double angle = 0.01 * f;
    text += "Frame " + std::to_string(f) + "\nBone 0\nOffset 0 0 0\nX 1 0 0\nY 0 1 0\nZ 0 0 1\n" +
            "Bone 1\nOffset 0 0 1\nX " + Number(std::cos(angle)) + " " + Number(std::sin(angle)) +
            " 0\nY " + Number(-std::sin(angle)) + " " + Number(std::cos(angle)) + " 0\nZ 0 0 1\n";
  }
  return text;
}

// A root and `children` bones under it.
std::string StarOfBones(int children) {
  std::string text = "NumBones " + std::to_string(children + 1) + "\nBone 0 -1 root\n";
  for (int bone = 1; bone <= children; ++bone) {
    text += "Bone " + std::to_string(bone) + " 0 b" + std::to_string(bone) + "\n";
  }
  return text;
}

// Two frames of a star of bones: all at rest (a bind pose), then the root moved and turned and
// each child turned its own way about Z.
std::string StarFrames(int children) {
  const char* const rest = "Offset 0 0 0\nX 1 0 0\nY 0 1 0\nZ 0 0 1\n";
  std::string text = "NumFrames 2\nFrame 0\n";
  for (int bone = 0; bone <= children; ++bone) text += "Bone " + std::to_string(bone) + "\n" + rest;
  text += "Frame 1\nBone 0\nOffset 1 2 3\nX 0 1 0\nY -1 0 0\nZ 0 0 1\n";
  for (int bone = 1; bone <= children; ++bone) {
    const double angle = 0.03 * bone;
    text += "Bone " + std::to_string(bone) + "\nOffset 0 0 0\nX " + Number(std::cos(angle)) + " " +
            Number(std::sin(angle)) + " 0\nY " + Number(-std::sin(angle)) + " " +
            Number(std::cos(angle)) + " 0\nZ 0 0 1\n";
  }
  return text;
}

// Vertex 0 with 36 weights summing to 1 (all but one of 0.02, the lightest the converter
// keeps), on bones of its own that agree on its place at rest, on the first of count triangles
// of a strip whose other vertices the root alone holds: every vertex of a .glb primitive
// carries as many joint sets as its heaviest vertex needs, here nine or ten. Ten sets are the
// most assimp reads (it takes JOINTS_10 listed before JOINTS_2 for a gap), so brantwick can
// read the .glb back.
std::string HeavyVertex(int count) {
  constexpr int kWeights = 36;
  const int columns = (count + 1) / 2 + 1;
  std::string text = "ExportedSkelAnim Ver 1\nNumSurfaces 1\nSurface 1 s0\n" +
                     StarOfBones(kWeights) + "NumVerts " + std::to_string(1 + 2 * columns) + "\n" +
                     VertexHeading(0, kWeights);
  for (int bone = 1; bone <= kWeights; ++bone) {
    text += Weight(bone, bone == kWeights ? 1.0 - 0.02 * (kWeights - 1) : 0.02, -0.01, 0.5, 0.25);
  }
  for (int c = 0; c < columns; ++c) {
    for (int row = 0; row < 2; ++row) text += PlacedVertex(1 + 2 * c + row, c * 0.01, row, 0);
  }
  text +=
      "NumTris " + std::to_string(count + 1) + "\n" + Triangle(1, {0, 0, 0}, {1, 0, 0}, {2, 0, 1});
  for (int t = 0; t < count; ++t) {
    const int c = t / 2;
    const double u = c * 0.01;
    text += t % 2 == 0 ? Triangle(1, {1 + 2 * c, u, 0}, {3 + 2 * c, u + 0.01, 0}, {2 + 2 * c, u, 1})
                       : Triangle(1, {2 + 2 * c, u, 1}, {3 + 2 * c, u + 0.01, 0},
                                  {4 + 2 * c, u + 0.01, 1});
  }
  return text + StarFrames(kWeights);
}

// Vertex 0 with count weights spread over count / 4 bones, each bone's weights at other offsets.
std::string ManyJointWeights(int count) {
  const int bones = count / 4 + 1;
  std::string text = "ExportedSkelAnim Ver 1\nNumSurfaces 1\nSurface 1 s0\n" + StarOfBones(bones) +
                     "NumVerts 4\n" + VertexHeading(0, count);
  for (int i = 0; i < count; ++i) text += Weight(1 + i % bones, 0.5, i % 7, 1, (i % 5) * 0.5);
  return text + SmallMeshAfterVertexZero() + StarFrames(bones);
}

}  // namespace

const std::vector<HostileShapeName>& HostileShapes() {
  static const std::vector<HostileShapeName> shapes = {
      {HostileShape::kManyWeights, "many_weights"},
      {HostileShape::kEqualWeights, "equal_weights"},
      {HostileShape::kManyUvs, "many_uvs"},
      {HostileShape::kManyNormals, "many_normals"},
      {HostileShape::kManySurfaceIds, "many_surface_ids"},
  };
  return shapes;
}

std::string HostileSkl(HostileShape shape, int count) {
  switch (shape) {
    case HostileShape::kManyWeights:
      return ManyWeights(count);
    case HostileShape::kEqualWeights:
      return EqualWeights(count);
    case HostileShape::kManyUvs:
      return ManyUvs(count);
    case HostileShape::kManyNormals:
      return ManyNormals(count);
    case HostileShape::kManySurfaceIds:
      return ManySurfaceIds(count);
    case HostileShape::kLongBoneChain:
      return LongBoneChain(count);
    case HostileShape::kManyFrames:
      return ManyFrames(count);
    case HostileShape::kHeavyVertex:
      return HeavyVertex(count);
    case HostileShape::kManyJointWeights:
      return ManyJointWeights(count);
  }
  return std::string();
}
