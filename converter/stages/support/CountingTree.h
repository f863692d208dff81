// A binary indexed (Fenwick) tree of counts over the positions 0 to size - 1: how many marked
// positions lie before a given one, and which marked position has a given rank, both in
// logarithmic time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CountingTree {
 public:
  // Every position unmarked, or every position marked.
  CountingTree(std::size_t size, bool allMarked) : sums_(size + 1, 0) {
    if (allMarked) {
      for (std::size_t i = 1; i <= size; ++i) {
        sums_[i] += 1;
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= size) {
          sums_[parent] += sums_[i];
        }
      }
    }
  }

  void Mark(std::size_t position) { Add(position, 1); }
  void Unmark(std::size_t position) { Add(position, -1); }

  // How many marked positions lie below position.
  int32_t CountBelow(std::size_t position) const {
    int32_t count = 0;
    for (std::size_t i = position; i > 0; i &= i - 1) {
      count += sums_[i];
    }
    return count;
  }

  // The marked position with rank marked positions below it; rank must be below the count of
  // marked positions.
  std::size_t MarkedWithRank(int32_t rank) const {
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < sums_.size()) {
      step *= 2;
    }
    for (; step > 0; step /= 2) {
      if (position + step < sums_.size() && sums_[position + step] <= rank) {
        position += step;
        rank -= sums_[position];
      }
    }
    return position;
  }

 private:
  void Add(std::size_t position, int32_t delta) {
    for (std::size_t i = position + 1; i < sums_.size(); i += i & (~i + 1)) {
      sums_[i] += delta;
    }
  }

  std::vector<int32_t> sums_;  // sums_[i]: the marks of the positions i - lowbit(i) to i - 1
};
