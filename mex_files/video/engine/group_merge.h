// Merging the per-frame best lists into one group: all entries sorted by
// distance, taken from the best while below the threshold, a frame's second
// and later blocks penalised once by the same-frame bias and re-sorted first,
// and the count cut to a power of two of at most 32.
#pragma once

#include <algorithm>

#include "best_lists.h"

namespace cofil::video {

inline constexpr int kMaxVideoGroup = 32;

// Member m of a group of K is merged entry L - 1 - m (member 0 the best).
inline int group_size_for(int accepted) {
  if (accepted >= 32) return 32;
  if (accepted >= 16) return 16;
  if (accepted >= 8) return 8;
  if (accepted >= 4) return 4;
  if (accepted >= 2) return 2;
  return 1;
}

// Rearranges the lists in place (the next reference resets only distances)
// and returns the group size.
inline int merge_group(BestLists& l, int max_group_size, float tau, float beta,
                       int* frame_member_count) {
  const int L = l.L;
  for (int s = 0; s < l.NF; ++s)
    for (int k = 0; k < l.NB; ++k) l.frame[l.index(s, k)] = s;
  for (int i = L - 2; i >= 0; --i) {
    for (int j = i; j + 1 < L && l.dist[j + 1] > l.dist[j]; ++j) l.swap_entries(j, j + 1, true);
  }
  std::fill(l.biased.begin(), l.biased.end(), 0);
  std::fill(frame_member_count, frame_member_count + l.NF, 0);

  const int cap = std::min(max_group_size, L);
  int n = 1;  // the best entry joins untested and uncounted
  while (n < cap) {
    int p = L - 1 - n;
    if (!(l.dist[p] < tau)) break;
    const int f = l.frame[p];
    if (frame_member_count[f] == 0 || l.biased[p]) {
      ++frame_member_count[f];
      ++n;
      continue;
    }
    l.biased[p] = 1;
    l.dist[p] += beta;
    for (; p > 0 && l.dist[p] > l.dist[p - 1]; --p) l.swap_entries(p, p - 1, false);
  }
  return group_size_for(n);
}

}  // namespace cofil::video
