#include "stages/SortVertexWeights.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "core/WeightsInUse.h"
#include "stages/support/HeaviestFirstOrder.h"

namespace {

// Up to this many weights the exchange sort itself is the quicker way to its order.
constexpr int kFewWeights = 16;

// The exact exchange order matters: it decides where equal weights end up, and with them
// which bone a vertex's first weight names.
void ExchangeSortHeaviestFirst(OwnedArray<VertexWeight>& weights, int n) {
  for (int j = 0; j + 1 < n; ++j) {
    for (int k = j + 1; k < n; ++k) {
      if (weights[k]->weight > weights[j]->weight) {
        std::swap(weights[j], weights[k]);
      }
    }
  }
}

// The same order found in O(n log n), for a vertex with many weights.
void PlaceHeaviestFirst(OwnedArray<VertexWeight>& weights, int n) {
  std::vector<float> values(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    values[i] = weights[i]->weight;
  }
  const std::vector<int32_t> order = HeaviestFirstOrder(values);
  OwnedArray<VertexWeight> sorted(static_cast<std::size_t>(n));
  for (int p = 0; p < n; ++p) {
    sorted[p] = std::move(weights[order[p]]);
  }
  std::move(sorted.begin(), sorted.end(), weights.begin());
}

}  // namespace

void SortVertexWeights(Converter& converter) {
  for (const auto& vertex : converter.vertices) {
    const int n = WeightsInUse(*vertex);
    if (n <= kFewWeights) {
      ExchangeSortHeaviestFirst(vertex->weights, n);
    } else {
      PlaceHeaviestFirst(vertex->weights, n);
    }
  }
}
