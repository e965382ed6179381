// The per-frame best lists of one reference block, all frames' entries in one
// set of arrays: entry k of window slot s at index s + k·NF, k = 0 the worst
// (the bound), k = NB - 1 the best. Positions and codes outlive a reference
// block on purpose: a frame whose neighbour found nothing extrapolates from
// what the previous reference left there.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace cofil::video {

inline constexpr float kDistanceInit = 1073741824.0f;  // 2^30, 0x4E800000
inline constexpr float kReferenceMarker = -1024.0f;    // 0xC4800000

struct BestLists {
  BestLists(int frames, int per_frame)
      : NF(frames),
        NB(per_frame),
        L(frames * per_frame),
        dist(L, kDistanceInit),
        x(L, 0),
        y(L, 0),
        code(L, 0u),
        frame(L, 0),
        biased(L, 0) {}

  int index(int slot, int k) const { return slot + k * NF; }
  int best(int slot) const { return index(slot, NB - 1); }

  void swap_entries(int i, int j, bool with_code) {
    std::swap(dist[i], dist[j]);
    std::swap(x[i], x[j]);
    std::swap(y[i], y[j]);
    std::swap(frame[i], frame[j]);
    std::swap(biased[i], biased[j]);
    if (with_code) std::swap(code[i], code[j]);
  }

  // Entry 0 takes the candidate, which then climbs past every strictly larger
  // distance, at most `max_swaps` places.
  void insert(int slot, float d, int cx, int cy, const uint32_t* cand_code, int max_swaps) {
    int i = index(slot, 0);
    dist[i] = d;
    x[i] = cx;
    y[i] = cy;
    if (cand_code) code[i] = *cand_code;
    for (int k = 0; k < max_swaps; ++k) {
      const int next = i + NF;
      if (!(dist[next] > dist[i])) break;
      std::swap(dist[i], dist[next]);
      std::swap(x[i], x[next]);
      std::swap(y[i], y[next]);
      std::swap(code[i], code[next]);
      i = next;
    }
  }

  int NF, NB, L;
  std::vector<float> dist;
  std::vector<int32_t> x, y;  // block row and column
  std::vector<uint32_t> code;
  std::vector<int32_t> frame;   // window slot, set for grouping
  std::vector<int32_t> biased;  // same-frame penalty given during grouping
};

}  // namespace cofil::video
