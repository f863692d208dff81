#include "stages/SortVertexWeights.h"

#include <utility>

#include "stages/WeightsInUse.h"

namespace {

// The exact exchange order matters: it decides where equal weights end up, and with them
// which bone a vertex's first weight names.
void SortWeightsHeaviestFirst(Vertex& vertex) {
  const int n = WeightsInUse(vertex);
  auto& weights = vertex.weights;
  for (int j = 0; j + 1 < n; ++j) {
    for (int k = j + 1; k < n; ++k) {
      if (weights[k]->weight > weights[j]->weight) {
        std::swap(weights[j], weights[k]);
      }
    }
  }
}

}  // namespace

void SortVertexWeights(Converter& converter) {
  for (const auto& vertex : converter.vertices) {
    SortWeightsHeaviestFirst(*vertex);
  }
}
