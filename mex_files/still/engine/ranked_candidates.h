// The closest candidates of one full search, whatever order they are measured
// in: ranked by distance and equal distances by their place in the search
// order (the earlier one first), worst first.
//
// A best list that takes the same candidates one by one in the search order,
// each one only when strictly below its worst entry, ends with exactly these
// entries: a later candidate never passes an equal one, and one that fails the
// bound of its turn ranks behind every entry it would have had to pass. So
// when a candidate's sum cannot fall as its terms are added (squares only), the
// candidates may be measured nearest first, where the bound falls fastest.
#pragma once

#include <algorithm>
#include <vector>

namespace cofil {

class RankedCandidates {
 public:
  explicit RankedCandidates(int size)
      : distance_(std::max(size, 1)), order_(distance_.size()), position_(distance_.size(), 0) {}

  // Every place empty, at `threshold`, which no candidate at or above it takes.
  void reset(float threshold) {
    std::fill(distance_.begin(), distance_.end(), threshold);
    std::fill(order_.begin(), order_.end(), -1);
  }

  float worst() const { return distance_[0]; }

  // Whether the candidate at place `order` of the search order with distance d
  // ranks before the worst entry (never when d is NaN).
  bool takes(float d, int order) const {
    return d < distance_[0] || (d == distance_[0] && order < order_[0]);
  }

  // Replaces the worst entry by a candidate that takes(d, order).
  void insert(float d, int order, int position) {
    int s = 0;
    const int last = static_cast<int>(distance_.size()) - 1;
    for (; s < last && ranks_after(s + 1, d, order); ++s) {
      distance_[s] = distance_[s + 1];
      order_[s] = order_[s + 1];
      position_[s] = position_[s + 1];
    }
    distance_[s] = d;
    order_[s] = order;
    position_[s] = position;
  }

  int size() const { return static_cast<int>(distance_.size()); }
  float distance(int s) const { return distance_[s]; }
  int position(int s) const { return position_[s]; }

 private:
  bool ranks_after(int s, float d, int order) const {
    return distance_[s] > d || (distance_[s] == d && order_[s] > order);
  }

  std::vector<float> distance_;
  std::vector<int> order_;
  std::vector<int> position_;
};

}  // namespace cofil
