#include "stages/support/HeaviestFirstOrder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "stages/support/CountingTree.h"

// How the exchange sort moves equal weights. Pass j runs along the entries from j, holding the
// heaviest seen so far at j; each strictly heavier entry is swapped in, so the entries that
// were held move one step along the chain of ever heavier entries, and the first of the
// heaviest ends at j. A NaN compares false both ways: it is never swapped in, and a pass that
// holds one at j swaps nothing, so NaNs stay where they are and the other weights are sorted
// among the remaining places as if the NaNs were not there.
//
// Take the weights at least as heavy as some value w. The lighter ones never change how these
// move (a lighter entry is never swapped in over one of them), so they are sorted among
// themselves as if alone, and come out first; the ones equal to w then come out in an order
// that only the heavier ones decide. While h heavier weights remain, each pass takes one of
// them out. Cut the list at the heavier weights into runs of w's: G0 before the first heavier
// weight, G1 after it, and so on. A pass moves the first w of G0 (if G0 has any) into the slot
// of the first heavier weight, which leaves that slot holding a w and so joins G0, now rotated
// by one, to G1. So the w's end in the order of a queue: start with G0; for i = 1 to h, move
// its front to its back (if it holds any), then append Gi.
//
// Rotations between appends add up, so the queue is a ring with a moving head: appending puts a
// run just before the head, and h rotations move the head h steps modulo the ring's length.
// Each append is an insertion at a known index of a growing list; the list's final order comes
// from the insertions taken last to first, each claiming the free places at its ranks.

namespace {

struct RunInsertion {
  int64_t at;         // index in the ring's list, before the head
  std::size_t first;  // index of the run's first member in the class
  std::size_t length;
};

class EqualWeightQueue {
 public:
  // Rotations of an empty ring change nothing.
  void Rotate(int64_t steps) {
    if (size_ > 0) {
      head_ = (head_ + steps % size_) % size_;
    }
  }

  void Append(std::size_t first, std::size_t length) {
    insertions_.push_back(RunInsertion{head_, first, length});
    size_ += static_cast<int64_t>(length);
    head_ = (head_ + static_cast<int64_t>(length)) % size_;
  }

  // members in the queue's final order, from its head.
  std::vector<int32_t> Order(const std::vector<int32_t>& members) const {
    const std::size_t size = members.size();
    std::vector<int32_t> list(size);
    CountingTree free(size, true);
    for (auto insertion = insertions_.rbegin(); insertion != insertions_.rend(); ++insertion) {
      for (std::size_t k = 0; k < insertion->length; ++k) {
        const std::size_t place = free.MarkedWithRank(static_cast<int32_t>(insertion->at));
        free.Unmark(place);
        list[place] = members[insertion->first + k];
      }
    }
    std::rotate(list.begin(), list.begin() + head_, list.end());
    return list;
  }

 private:
  std::vector<RunInsertion> insertions_;
  int64_t size_ = 0;
  int64_t head_ = 0;
};

// members: the positions (in the list without NaNs) of the weights equal to one value, in
// increasing order; heavier marks the positions of every heavier weight.
std::vector<int32_t> OrderOfEqualWeights(const std::vector<int32_t>& members,
                                         const CountingTree& heavier, int32_t heavierCount) {
  if (members.size() == 1) {
    return members;
  }
  EqualWeightQueue queue;
  int32_t passesDone = 0;
  for (std::size_t first = 0; first < members.size();) {
    const int32_t run = heavier.CountBelow(static_cast<std::size_t>(members[first]));
    std::size_t end = first + 1;
    while (end < members.size() &&
           heavier.CountBelow(static_cast<std::size_t>(members[end])) == run) {
      ++end;
    }
    queue.Rotate(run - passesDone);
    queue.Append(first, end - first);
    passesDone = run;
    first = end;
  }
  queue.Rotate(heavierCount - passesDone);
  return queue.Order(members);
}

// The sort of weights without NaNs: positions in the order the sort leaves them.
std::vector<int32_t> OrderWithoutNaNs(const std::vector<float>& weights) {
  std::vector<int32_t> byWeight(weights.size());
  std::iota(byWeight.begin(), byWeight.end(), 0);
  // Heaviest first, equal weights (+0 and -0 among them) by position.
  std::stable_sort(byWeight.begin(), byWeight.end(),
                   [&](int32_t a, int32_t b) { return weights[a] > weights[b]; });
  std::vector<int32_t> order;
  order.reserve(weights.size());
  CountingTree heavier(weights.size(), false);
  int32_t heavierCount = 0;
  std::vector<int32_t> members;
  for (std::size_t first = 0; first < byWeight.size();) {
    std::size_t end = first + 1;
    while (end < byWeight.size() && weights[byWeight[end]] == weights[byWeight[first]]) {
      ++end;
    }
    members.assign(byWeight.begin() + first, byWeight.begin() + end);
    for (const int32_t position : OrderOfEqualWeights(members, heavier, heavierCount)) {
      order.push_back(position);
    }
    for (const int32_t position : members) {
      heavier.Mark(static_cast<std::size_t>(position));
    }
    heavierCount += static_cast<int32_t>(members.size());
    first = end;
  }
  return order;
}

}  // namespace

std::vector<int32_t> HeaviestFirstOrder(const std::vector<float>& weights) {
  std::vector<int32_t> order(weights.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<int32_t> places;  // where the weights that are not NaN stand
  std::vector<float> comparable;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (!std::isnan(weights[i])) {
      places.push_back(static_cast<int32_t>(i));
      comparable.push_back(weights[i]);
    }
  }
  const std::vector<int32_t> sorted = OrderWithoutNaNs(comparable);
  for (std::size_t p = 0; p < places.size(); ++p) {
    order[places[p]] = places[sorted[p]];
  }
  return order;
}
