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
#include <cstdint>
#include <cstring>
#include <vector>

namespace cofil {

// Kept as a heap with the worst entry on top while the search goes on (an
// insertion moves a few entries instead of most of a sorted list), sorted
// worst first at the end. Within the heap an entry ranks by one integer, the
// distance's bits above the place in the search order plus one (0 for the empty
// places): the heap holds entries only once a candidate has been taken, and
// then every distance lies in [0, threshold), where the bits order as the
// values (-0 counted as +0, which it equals).
class RankedCandidates {
 public:
  explicit RankedCandidates(int size) : entries_(std::max(size, 1)) {}

  // Every place empty, at `threshold`, which no candidate at or above it takes.
  void reset(float threshold) {
    uint32_t bits;
    std::memcpy(&bits, &threshold, sizeof bits);
    std::fill(entries_.begin(), entries_.end(), Entry{static_cast<uint64_t>(bits) << 32, 0});
  }

  float worst() const { return distance(0); }

  // Whether the candidate at place `order` of the search order with distance d
  // ranks before the worst entry (never when d is NaN).
  bool takes(float d, int order) const {
    const float w = worst();
    return d < w || (d == w && order < static_cast<int>(entries_[0].rank & 0xffffffffu) - 1);
  }

  // Replaces the worst entry by a candidate that takes(d, order).
  void insert(float d, int order, int position) {
    uint32_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const Entry e{static_cast<uint64_t>(bits & 0x7fffffffu) << 32 | static_cast<uint32_t>(order + 1),
                  position};
    const size_t n = entries_.size();
    size_t i = 0;
    for (size_t c = 1; c < n; c = 2 * i + 1) {
      c += c + 1 < n && entries_[c + 1].rank > entries_[c].rank;
      if (entries_[c].rank <= e.rank) break;
      entries_[i] = entries_[c];
      i = c;
    }
    entries_[i] = e;
  }

  // Puts the entries in rank order, worst first.
  void sort() {
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.rank > b.rank; });
  }

  int size() const { return static_cast<int>(entries_.size()); }
  float distance(int s) const {
    const uint32_t bits = static_cast<uint32_t>(entries_[s].rank >> 32);
    float d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  int position(int s) const { return entries_[s].position; }

 private:
  struct Entry {
    uint64_t rank;
    int position;
  };

  std::vector<Entry> entries_;
};

}  // namespace cofil
