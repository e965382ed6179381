// The reference walk of the sharpening stage: the ring of block rows with its
// write and band-top cursors, the reference lattice with the adaptive column
// step, optional skipping of blocks already grouped, the full and predictive
// searches into the best list and the group-size rule. It differs from the
// still-image walk in two points: the predictive windows move by the column
// step in force (the adaptive one), and the skipping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scan.h"

namespace cofil::sharpen {

struct WalkParams {
  int M;
  int N;
  int block_size;
  int max_group_size;
  int step;
  int search_radius;
  int predict_radius;
  int full_search_period;
  float match_threshold;
  bool skip_grouped;
};

// Stage concept: as the still-image scan's (compute_row, match, batched,
// match_rows), and
//   int filter_group(const int* members, int K, int l);  returns the next column step
template <class Stage>
void sharpen_walk(const WalkParams& p, Stage& stage) {
  const int H = p.M - p.block_size + 1, W = p.N - p.block_size + 1;
  const int r = p.search_radius, Ns = 2 * r + 1, g = p.predict_radius;
  const int N2 = p.max_group_size, h = p.full_search_period;
  if (H <= 0 || W <= 0) return;

  const size_t positions = static_cast<size_t>(Ns) * W;
  BestList best(N2);
  std::vector<uint8_t> grouped(positions, 0);
  std::vector<uint8_t> visited(h > 1 ? positions : 0, 0);
  // Each position enters the candidate list at most once per search.
  const double window = 2.0 * std::max(g, 0) + 1.0;
  const double wanted = static_cast<double>(N2) * window * window;
  const size_t cand_cap = wanted < positions ? static_cast<size_t>(wanted) : positions;
  std::vector<int> candidates(h > 1 ? cand_cap : 0);
  LaneBuffers lanes(r);
  int members[64];

  auto compute_row = [&](int row, int slot) {
    stage.compute_row(row, slot);
    std::fill_n(grouped.begin() + static_cast<size_t>(slot) * W, W, 0);
  };
  auto consider = [&](int ref, int cand) {
    float d;
    if (stage.match(ref, cand, best.worst(), d)) best.insert(d, cand);
  };

  for (int x = 0; x < r; ++x) compute_row(x, x);
  int write_slot = r, band_top = r;
  int row_counter = p.step - 1;
  int column_step = p.step;
  for (int l = 0; l < H; ++l) {
    const int cur = l % Ns;
    if (l < H - r) {
      compute_row(l + r, write_slot);
      write_slot = (write_slot + 1) % Ns;
      band_top = write_slot;
    } else {
      band_top = (band_top + 1) % Ns;
    }
    ++row_counter;
    if (!(row_counter >= p.step || l == H - 1)) continue;
    row_counter = 0;

    int prev_group = 0;
    int col_counter = column_step - 1;
    for (int j = 0; j < W; ++j) {
      ++col_counter;
      if (!(col_counter >= column_step || j == W - 1)) continue;
      col_counter = 0;
      const int ref = cur * W + j;
      if (p.skip_grouped && grouped[ref] && l > r / 2 && j > r / 2) continue;
      best.reset(p.match_threshold);

      if (j % h == 0) {
        const int x0 = std::max(l - r, 0), x1 = std::min(l + r, H - 1);
        const int y0 = std::max(j - r, 0), y1 = std::min(j + r, W - 1);
        if (stage.batched()) {
          full_search_in_lanes(stage, best, lanes, ref, Ns, W, x0, x1, y0, y1);
        } else {
          for (int x = x0; x <= x1; ++x) {
            const int base = (x % Ns) * W;
            for (int y = y0; y <= y1; ++y)
              if (base + y != ref) consider(ref, base + y);
          }
        }
      } else if (prev_group > 0) {
        int count = 0;
        for (int m = 0; m < prev_group; ++m) {
          const int q = best.member(m), s = q / W, c = q % W;
          const long long centre = static_cast<long long>(c) + column_step;
          const int y0 = static_cast<int>(std::max<long long>(centre - g, 0));
          const int y1 = static_cast<int>(std::min<long long>(centre + g, W - 1));
          int a = static_cast<int>(std::max<long long>(static_cast<long long>(s) - g, 0));
          int b = static_cast<int>(std::min<long long>(static_cast<long long>(s) + g + 1, Ns));
          // Rows not computed yet end the window, and so do rows already
          // replaced: near the bottom both seams can cut one window, and a
          // slot past either holds a row outside the band.
          if (1 <= write_slot - s && write_slot - s <= g) b = write_slot;
          if (0 <= s - band_top && s - band_top < g) a = band_top;
          for (int y = y0; y <= y1; ++y) {
            for (int slot = a; slot < b; ++slot) {
              const int pos = slot * W + y;
              if (!visited[pos]) {
                visited[pos] = 1;
                candidates[count++] = pos;
              }
            }
          }
        }
        for (int e = 0; e < count; ++e) {
          const int pos = candidates[e];
          visited[pos] = 0;
          if (pos != ref) consider(ref, pos);
        }
      }

      best.set_reference(ref);
      const int K = group_size_for(best.accepted_count(p.match_threshold));
      for (int m = 0; m < K; ++m) members[m] = best.member(m);
      if (p.skip_grouped)
        for (int m = 0; m < K; ++m) grouped[members[m]] = 1;
      column_step = stage.filter_group(members, K, l);
      prev_group = K;
    }
  }
}

}  // namespace cofil::sharpen
