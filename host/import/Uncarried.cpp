#include "Uncarried.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace {

// How far an axis's length may stray from its length at bind time and still count as the same
// scale: far above a float's rounding through a chain of transforms, far below any scale a
// person keys.
constexpr float kSameScale = 1e-4f;

// How closely keys must agree to hold a node still.
constexpr double kSameKey = 1e-6;

bool SameVector(const aiVector3D& a, const aiVector3D& b) {
  const double scale =
      std::max({1.0, double(std::fabs(a.x)), double(std::fabs(a.y)), double(std::fabs(a.z))});
  return std::fabs(a.x - b.x) <= kSameKey * scale && std::fabs(a.y - b.y) <= kSameKey * scale &&
         std::fabs(a.z - b.z) <= kSameKey * scale;
}

// A quaternion and its negation turn alike.
bool SameRotation(const aiQuaternion& a, const aiQuaternion& b) {
  const double dot = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
  const double lengths =
      std::sqrt((double(a.w) * a.w + double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z) *
                (double(b.w) * b.w + double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z));
  return std::fabs(std::fabs(dot) - lengths) <= kSameKey * lengths;
}

bool VectorKeysStill(const aiVectorKey* keys, unsigned count) {
  for (unsigned k = 1; k < count; ++k) {
    if (!SameVector(keys[k].mValue, keys[0].mValue)) return false;
  }
  return true;
}

bool RotationKeysStill(const aiQuatKey* keys, unsigned count) {
  for (unsigned k = 1; k < count; ++k) {
    if (!SameRotation(keys[k].mValue, keys[0].mValue)) return false;
  }
  return true;
}

Point3 AxisLengths(const Matrix3& m) {
  return Point3(Length(m.GetRow(0)), Length(m.GetRow(1)), Length(m.GetRow(2)));
}

bool SameScale(const Point3& a, const Point3& b) {
  const float pairs[3][2] = {{a.x, b.x}, {a.y, b.y}, {a.z, b.z}};
  for (const auto& pair : pairs) {
    if (!(std::fabs(pair[0] - pair[1]) <= kSameScale * std::max(pair[1], 1e-30f))) return false;
  }
  return true;
}

Matrix3 WithoutScale(Matrix3 m) {
  m.NoScale();
  return m;
}

// How a carrying node takes a vertex from where it was bound to where it stands at one frame.
struct ScaledNode {
  Matrix3 fromBind;          // bind to frame, scale included: where the scene puts a vertex
  Matrix3 fromBindUnscaled;  // the same without scale: where the game puts it
};

std::string QuotedList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += "\"" + names[i] + "\"";
  }
  return list;
}

double BindDiagonal(const std::vector<CarriedPoint>& points) {
  Point3 low(INFINITY, INFINITY, INFINITY);
  Point3 high(-INFINITY, -INFINITY, -INFINITY);
  for (const CarriedPoint& point : points) {
    const Point3& p = point.atBind;
    low = Point3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
    high = Point3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
  }
  return points.empty() ? 0.0 : Length(high - low);
}

// The carrying nodes whose scale changes somewhere in the range, in the order they first carry.
// Frame by frame, as the scene works out every node's transform for one time at once.
std::vector<MemoryNode*> NodesWhoseScaleChanges(const std::vector<CarriedPoint>& points,
                                                TimeInterval range, int ticksPerFrame) {
  std::vector<MemoryNode*> carriers;
  std::set<MemoryNode*> seen;
  for (const CarriedPoint& point : points) {
    for (const auto& weight : point.weights) {
      if (seen.insert(weight.first).second) carriers.push_back(weight.first);
    }
  }
  std::vector<Point3> atBind;
  for (MemoryNode* node : carriers) atBind.push_back(AxisLengths(node->GetNodeTransform(0)));
  std::vector<bool> changes(carriers.size(), false);
  for (TimeValue t = range.start; t <= range.end; t += ticksPerFrame) {
    for (std::size_t n = 0; n < carriers.size(); ++n) {
      if (!changes[n] && !SameScale(AxisLengths(carriers[n]->GetNodeTransform(t)), atBind[n]))
        changes[n] = true;
    }
  }
  std::vector<MemoryNode*> changing;
  for (std::size_t n = 0; n < carriers.size(); ++n) {
    if (changes[n]) changing.push_back(carriers[n]);
  }
  return changing;
}

// The farthest the scale of the changing nodes puts any vertex they carry from where the game does.
double FarthestScaleShift(const std::vector<CarriedPoint>& points,
                          const std::vector<MemoryNode*>& changing, TimeInterval range,
                          int ticksPerFrame) {
  const std::set<MemoryNode*> changes(changing.begin(), changing.end());
  double farthest = 0.0;
  for (TimeValue t = range.start; t <= range.end; t += ticksPerFrame) {
    std::map<MemoryNode*, ScaledNode> nodes;
    for (const CarriedPoint& point : points) {
      bool touched = false;
      for (const auto& weight : point.weights) touched = touched || changes.count(weight.first) > 0;
      if (!touched) continue;
      Point3 scene, game;
      for (const auto& [node, weight] : point.weights) {
        auto found = nodes.find(node);
        if (found == nodes.end()) {
          const Matrix3 atBind = node->GetNodeTransform(0);
          const Matrix3 now = node->GetNodeTransform(t);
          found = nodes
                      .emplace(node, ScaledNode{Inverse(atBind) * now,
                                                Inverse(WithoutScale(atBind)) * WithoutScale(now)})
                      .first;
        }
        const Point3 s = point.atBind * found->second.fromBind;
        const Point3 g = point.atBind * found->second.fromBindUnscaled;
        scene = scene + Point3(s.x * weight, s.y * weight, s.z * weight);
        game = game + Point3(g.x * weight, g.y * weight, g.z * weight);
      }
      farthest = std::max(farthest, double(Length(scene - game)));
    }
  }
  return farthest;
}

}  // namespace

bool ClipMovesNoNode(const aiAnimation& clip) {
  for (unsigned c = 0; c < clip.mNumChannels; ++c) {
    const aiNodeAnim& channel = *clip.mChannels[c];
    if (!VectorKeysStill(channel.mPositionKeys, channel.mNumPositionKeys) ||
        !RotationKeysStill(channel.mRotationKeys, channel.mNumRotationKeys) ||
        !VectorKeysStill(channel.mScalingKeys, channel.mNumScalingKeys)) {
      return false;
    }
  }
  return true;
}

std::string ScaleMotionNotice(const std::vector<CarriedPoint>& points, TimeInterval range,
                              int ticksPerFrame) {
  if (ticksPerFrame <= 0) return "";
  const std::vector<MemoryNode*> changing = NodesWhoseScaleChanges(points, range, ticksPerFrame);
  if (changing.empty()) return "";
  std::vector<std::string> names;
  for (MemoryNode* node : changing) names.push_back(node->GetName());
  const double farthest = FarthestScaleShift(points, changing, range, ticksPerFrame);
  const double size = BindDiagonal(points);
  char measure[96];
  std::snprintf(measure, sizeof measure, "%.3g (%.3g%% of the model's size)", farthest,
                size > 0.0 ? 100.0 * farthest / size : 0.0);
  return std::string(names.size() == 1 ? "bone " : "bones ") + QuotedList(names) +
         (names.size() == 1 ? " changes" : " change") +
         " scale during the clip from the bind pose, which the game's poses do not carry: a vertex "
         "lands up to " +
         measure + " from where the scene shows it";
}

std::string ShapeKeysNotice(const std::vector<std::string>& meshes) {
  if (meshes.empty()) return "";
  return std::string(meshes.size() == 1 ? "mesh " : "meshes ") + QuotedList(meshes) +
         (meshes.size() == 1 ? " has" : " have") +
         " shape keys, which the game's mesh does not carry: only the basis shape is exported";
}

std::string StillClipNotice(const std::string& clip) {
  return "animation \"" + clip + "\" moves no node: it exports as a still pose";
}
