// The order a selection swap sort leaves, found in O(n log n): the viewer's lists and every report
// made from them keep the order, ties included, that the viewer's original quadratic sort gave.
//
// That sort visits each position in turn and swaps into it every later item ranking strictly
// higher than the item then there. Its result is: the ranks in descending order, and within one
// rank the order of a queue built while walking the input once, where an item of that rank joins
// at the back and an item of a higher rank moves the queue's front to its back (items of lower
// ranks leave it alone). SelectionSwapOrder computes those queues for all ranks together.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

// `ranks[i]` is the rank of input item i, 0 the highest; equal ranks are ties. Returns, for each
// output position, the index of the input item the selection swap sort puts there.
std::vector<std::size_t> SelectionSwapOrder(const std::vector<std::size_t>& ranks);

// Sorts `items` as the selection swap sort does; `higher(a, b)` says a ranks strictly higher than
// b. REQUIRES: `higher` is a strict weak order.
template <class T, class Higher>
void SelectionSwapSort(std::vector<T>& items, Higher higher) {
  std::vector<std::size_t> byRank(items.size());
  std::iota(byRank.begin(), byRank.end(), std::size_t{0});
  std::sort(byRank.begin(), byRank.end(),
            [&](std::size_t a, std::size_t b) { return higher(items[a], items[b]); });
  std::vector<std::size_t> ranks(items.size());
  std::size_t rank = 0;
  for (std::size_t k = 0; k < byRank.size(); ++k) {
    if (k > 0 && higher(items[byRank[k - 1]], items[byRank[k]])) ++rank;
    ranks[byRank[k]] = rank;
  }
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (std::size_t index : SelectionSwapOrder(ranks)) sorted.push_back(std::move(items[index]));
  items = std::move(sorted);
}
