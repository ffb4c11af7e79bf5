#include "autocad/reports/selectionswaporder.h"

namespace {

// Counts over positions 0..size-1 (a Fenwick tree): how many are marked before a position, and
// which position holds the nth mark.
class PositionMarks {
 public:
  PositionMarks(std::size_t size, bool allMarked) : tree_(size + 1, 0) {
    if (!allMarked) return;
    for (std::size_t node = 1; node <= size; ++node) tree_[node] = node & (~node + 1);
  }

  void Mark(std::size_t position) { Add(position, 1); }
  void Unmark(std::size_t position) { Add(position, -1); }

  std::size_t MarkedBefore(std::size_t position) const {
    long long count = 0;
    for (std::size_t node = position; node > 0; node &= node - 1) count += tree_[node];
    return static_cast<std::size_t>(count);
  }

  // REQUIRES: more than `nth` positions are marked (nth counts from 0).
  std::size_t NthMarked(std::size_t nth) const {
    std::size_t node = 0;
    long long left = static_cast<long long>(nth);
    std::size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (node + step < tree_.size() && tree_[node + step] <= left) {
        node += step;
        left -= tree_[node];
      }
    }
    return node;
  }

 private:
  void Add(std::size_t position, long long delta) {
    for (std::size_t node = position + 1; node < tree_.size(); node += node & (~node + 1)) tree_[node] += delta;
  }

  std::vector<long long> tree_;
};

}  // namespace

std::vector<std::size_t> SelectionSwapOrder(const std::vector<std::size_t>& ranks) {
  const std::size_t count = ranks.size();
  const std::size_t rankCount = count == 0 ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
  // The items of each rank in input order, the ranks one after another (a counting sort).
  std::vector<std::size_t> firstOfRank(rankCount + 1, 0);
  for (std::size_t rank : ranks) ++firstOfRank[rank + 1];
  std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
  std::vector<std::size_t> byRank(count);
  std::vector<std::size_t> filled(firstOfRank.begin(), firstOfRank.end() - 1);
  for (std::size_t index = 0; index < count; ++index) byRank[filled[ranks[index]]++] = index;

  std::vector<std::size_t> order(count);
  PositionMarks higherItems(count, false);
  std::vector<std::size_t> insertedAt;
  std::vector<std::size_t> ring;
  for (std::size_t rank = 0; rank < rankCount; ++rank) {
    const std::size_t first = firstOfRank[rank];
    const std::size_t size = firstOfRank[rank + 1] - first;
    if (size == 0) continue;
    // The queue is kept as a ring and the index of its front: joining at the back inserts before
    // the front, each higher item passed moves the front on by one.
    insertedAt.assign(size, 0);
    std::size_t front = 0, higherPassed = 0;
    for (std::size_t k = 0; k < size; ++k) {
      const std::size_t higherBefore = higherItems.MarkedBefore(byRank[first + k]);
      if (k > 0) front = (front + higherBefore - higherPassed) % k;
      higherPassed = higherBefore;
      insertedAt[k] = front++;
    }
    front = (front + first - higherPassed) % size;  // `first` items rank higher in all
    // Where each item ends in the ring: the last inserted keeps its index, earlier ones take
    // the free places in turn.
    ring.assign(size, 0);
    PositionMarks freePlaces(size, true);
    for (std::size_t k = size; k-- > 0;) {
      const std::size_t place = freePlaces.NthMarked(insertedAt[k]);
      freePlaces.Unmark(place);
      ring[place] = byRank[first + k];
    }
    for (std::size_t k = 0; k < size; ++k) order[first + k] = ring[(front + k) % size];
    for (std::size_t k = 0; k < size; ++k) higherItems.Mark(byRank[first + k]);
  }
  return order;
}
