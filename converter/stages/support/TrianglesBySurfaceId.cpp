#include "stages/support/TrianglesBySurfaceId.h"

#include <unordered_map>

#include "core/ModelValidation.h"

namespace {

constexpr int32_t kNoGroup = -1;

// Groups numbered in order of each id's first surface.
std::unordered_map<int32_t, int32_t> NumberSurfaceIds(const Converter& converter,
                                                      std::vector<int32_t>& groupOfSurface) {
  std::unordered_map<int32_t, int32_t> groupOfId;
  groupOfSurface.reserve(converter.surfaces.size());
  for (const auto& surface : converter.surfaces) {
    const auto next = static_cast<int32_t>(groupOfId.size());
    groupOfSurface.push_back(groupOfId.emplace(surface->id, next).first->second);
  }
  return groupOfId;
}

// Each triangle's group, or kNoGroup. Triangles come in runs of one surface id, so the last
// lookup is kept.
std::vector<int32_t> GroupOfEachTriangle(const Converter& converter,
                                         const std::unordered_map<int32_t, int32_t>& groupOfId) {
  std::vector<int32_t> groupOfTriangle(converter.triangles.size(), kNoGroup);
  bool looked = false;
  int32_t lastId = 0;
  int32_t lastGroup = kNoGroup;
  for (std::size_t t = 0; t < converter.triangles.size(); ++t) {
    const Triangle& triangle = *converter.triangles[t];
    if (!looked || triangle.surfaceId != lastId) {
      const auto found = groupOfId.find(triangle.surfaceId);
      lastGroup = found == groupOfId.end() ? kNoGroup : found->second;
      lastId = triangle.surfaceId;
      looked = true;
    }
    // The loader already rejects corners that name no vertex; the check keeps the stages
    // from indexing out of bounds should a model reach them some other way.
    if (lastGroup != kNoGroup && CornersNameVertices(triangle, converter.vertices.size())) {
      groupOfTriangle[t] = lastGroup;
    }
  }
  return groupOfTriangle;
}

}  // namespace

TrianglesBySurfaceId GroupTrianglesBySurfaceId(const Converter& converter) {
  TrianglesBySurfaceId grouped;
  const auto groupOfId = NumberSurfaceIds(converter, grouped.groupOfSurface);
  const std::vector<int32_t> groupOfTriangle = GroupOfEachTriangle(converter, groupOfId);

  // A counting sort by group, stable, so that each group keeps source order.
  grouped.groupStart.assign(groupOfId.size() + 1, 0);
  for (const int32_t group : groupOfTriangle) {
    if (group != kNoGroup) {
      ++grouped.groupStart[group + 1];
    }
  }
  for (std::size_t g = 0; g < groupOfId.size(); ++g) {
    grouped.groupStart[g + 1] += grouped.groupStart[g];
  }
  grouped.triangles.resize(grouped.groupStart.back());
  std::vector<int32_t> next(grouped.groupStart.begin(), grouped.groupStart.end() - 1);
  for (std::size_t t = 0; t < groupOfTriangle.size(); ++t) {
    if (groupOfTriangle[t] != kNoGroup) {
      grouped.triangles[next[groupOfTriangle[t]]++] = static_cast<int32_t>(t);
    }
  }
  return grouped;
}
