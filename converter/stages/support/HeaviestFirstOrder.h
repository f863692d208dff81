// Where the converter's weight sort puts each weight, found without running the sort.
#pragma once

#include <cstdint>
#include <vector>

// The order an exchange sort leaves weights in, as indices into weights: entry p names the
// weight that ends at position p. The sort: for each position j in turn, every later entry k
// strictly heavier than the one at j is swapped with it. It is not stable (0.25 a, 0.25 b,
// 0.5 c end as c, b, a), and a NaN never moves. Takes O(n log n) time where the sort takes
// O(n^2).
std::vector<int32_t> HeaviestFirstOrder(const std::vector<float>& weights);
