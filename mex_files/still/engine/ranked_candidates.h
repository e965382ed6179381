// The closest candidates of one full search, whatever order they are measured
// in: ranked by distance and equal distances by their place in the search
// order (the earlier one first), worst first.
//
// A best list that takes the same candidates one by one in the search order,
// each one only when strictly below its worst entry, ends with exactly these
// entries: a later candidate never passes an equal one, and one that fails the
// bound of its turn ranks behind every entry it would have had to pass (a sum
// of squares, weighted or not by non-negative weights, never falls, so one cut
// short was above the bound at the end too). So the candidates may be measured
// nearest first, where the bound falls fastest.
#pragma once

#include <algorithm>
#include <vector>

namespace cofil {

// Kept as a heap with the worst entry on top while the search goes on (an
// insertion moves a few entries instead of most of a sorted list), sorted
// worst first at the end.
class RankedCandidates {
 public:
  explicit RankedCandidates(int size) : entries_(std::max(size, 1)) {}

  // Every place empty, at `threshold`, which no candidate at or above it takes.
  void reset(float threshold) { std::fill(entries_.begin(), entries_.end(), Entry{threshold, -1, 0}); }

  float worst() const { return entries_[0].distance; }

  // Whether the candidate at place `order` of the search order with distance d
  // ranks before the worst entry (never when d is NaN).
  bool takes(float d, int order) const {
    const Entry& w = entries_[0];
    return d < w.distance || (d == w.distance && order < w.order);
  }

  // Replaces the worst entry by a candidate that takes(d, order).
  void insert(float d, int order, int position) {
    const Entry e{d, order, position};
    const size_t n = entries_.size();
    size_t i = 0;
    for (size_t c = 1; c < n; c = 2 * i + 1) {
      if (c + 1 < n && ranks_after(entries_[c + 1], entries_[c])) ++c;
      if (!ranks_after(entries_[c], e)) break;
      entries_[i] = entries_[c];
      i = c;
    }
    entries_[i] = e;
  }

  // Puts the entries in rank order, worst first.
  void sort() { std::sort(entries_.begin(), entries_.end(), ranks_after); }

  int size() const { return static_cast<int>(entries_.size()); }
  float distance(int s) const { return entries_[s].distance; }
  int position(int s) const { return entries_[s].position; }

 private:
  struct Entry {
    float distance;
    int order;
    int position;
  };

  static bool ranks_after(const Entry& a, const Entry& b) {
    return a.distance > b.distance || (a.distance == b.distance && a.order > b.order);
  }

  std::vector<Entry> entries_;
};

}  // namespace cofil
