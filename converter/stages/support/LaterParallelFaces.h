// Which of the faces listed at a vertex are left out of its normal: those with a later face in
// the list that faces the same way, within the parallel threshold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/VectorMath.h"

// Two faces whose unit normals have a float dot product above this count as one facing
// direction. No float lies between 0.99 and this constant, so a dot product that rounds to
// the float nearest 0.99 already counts as parallel.
constexpr double kParallelDot = 0.9900000002235174;

// Holds buffers from one vertex to the next, so that marking a vertex allocates nothing once
// they have grown to the largest list.
class LaterParallelFaces {
 public:
  // repeated[i] for i below count: whether a face listed after face triangles[i] has a normal
  // whose float dot product with its normal is above kParallelDot. Grows repeated as needed.
  void Mark(const std::vector<Vec3>& faceNormals, const int* triangles, std::size_t count,
            std::vector<char>& repeated);

 private:
  struct Bits {
    uint32_t x, y, z;
    bool operator==(const Bits& other) const;
  };
  struct BitsHash {
    std::size_t operator()(const Bits& bits) const;
  };

  void MarkFew(const std::vector<Vec3>& faceNormals, const int* triangles, std::size_t count,
               std::vector<char>& repeated);
  void MarkMany(const std::vector<Vec3>& faceNormals, const int* triangles, std::size_t count,
                std::vector<char>& repeated);
  bool ParallelToLater(const Vec3& normal) const;
  bool ParallelInCells(const Vec3& normal) const;
  bool ParallelInCell(const Vec3& normal, std::size_t cell) const;
  void AddLater(const Vec3& normal);
  void Clear();

  std::vector<Vec3> laterValues_;  // distinct later normals, bit for bit
  // Past a few faces, the later unit normals are also filed in a grid of cells over the cube
  // that holds the unit sphere, and the others kept apart.
  std::vector<int32_t> firstInCell_;
  std::vector<std::size_t> cellsInUse_;
  std::vector<int32_t> nextInCell_;  // per entry of laterValues_
  std::vector<Vec3> otherLengths_;
  std::unordered_set<Bits, BitsHash> seen_;
};
