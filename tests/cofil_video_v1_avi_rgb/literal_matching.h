// A slow, step-by-step window matcher to check the stages' own against: the four parallel
// list arrays, the visited mask and candidate list of each predictive window, and the
// in-place insertion sort of the merge. A neighbour slot that found nothing for the reference
// predicts no motion, as in the stages.
#pragma once

#include <cstdint>
#include <vector>

#include "window_matching.h"

namespace cofil::literal {

struct Group {
  int size = 0;
  std::vector<avi_video::Member> members;
};

class LiteralMatcher {
 public:
  LiteralMatcher(const avi_video::MatchParams& p, int W, int H)
      : p(p),
        W(W),
        H(H),
        Px(W - p.block_size + 1),
        Py(H - p.block_size + 1),
        M(p.best_per_frame * p.temporal_window),
        dist(M),
        px(M),
        py(M),
        code(M),
        slot(M),
        mask(static_cast<size_t>(Px > 0 && Py > 0 ? Px * Py : 0), 0) {}

  // frames[w] holds c0 of slot w at y * W + x.
  Group match(const std::vector<std::vector<int>>& c0, std::vector<std::vector<uint8_t>>& flags,
              int cur, int x, int y) {
    const int Nt = p.temporal_window, NB = p.best_per_frame;
    std::vector<int> found(static_cast<size_t>(Nt), 0);
    for (int i = 0; i < M; ++i) dist[i] = p.match_threshold;
    const int Ns = p.search_radius;
    for (int cx = std::max(0, x - Ns); cx < std::min(Px, x + Ns + 1); ++cx)
      for (int cy = std::max(0, y - Ns); cy < std::min(Py, y + Ns + 1); ++cy) {
        if (cx == x && cy == y) continue;
        if (evaluate(c0, cur, cur, x, y, cx, cy, 0, NB - 2)) found[cur] = 1;
      }
    dist[(NB - 1) * Nt + cur] = -1024.0f;
    px[(NB - 1) * Nt + cur] = x;
    py[(NB - 1) * Nt + cur] = y;
    std::vector<int> order;
    for (int w = cur - 1; w >= 0; --w) order.push_back(w);
    for (int w = cur + 1; w < Nt; ++w) order.push_back(w);
    for (int w : order) {
      const int e = (NB - 1) * Nt + w;
      if (distance(c0, cur, w, x, y, x, y, p.block_size) <= p.static_threshold) {
        dist[e] = 0.0f;
        px[e] = x;
        py[e] = y;
        code[e] = static_cast<uint32_t>(y) * 65536u + static_cast<uint32_t>(x);
        found[w] = 1;
        continue;
      }
      const int n = w < cur ? w + 1 : w - 1;
      int64_t ccx = x, ccy = y, r = p.search_radius;
      if (n != cur) {
        r = p.predict_radius;
        if (found[n]) {
          const int b = (NB - 1) * Nt + n;
          const int p0x = static_cast<int>(code[b] & 0xFFFFu),
                    p0y = static_cast<int>(code[b] >> 16);
          ccx = 2 * px[b] - p0x;
          ccy = 2 * py[b] - p0y;
        }
      }
      const uint32_t window_code = static_cast<uint32_t>(ccy) * 65536u + static_cast<uint32_t>(ccx);
      std::vector<std::pair<int, int>> candidates;
      for (int64_t yy = std::max<int64_t>(0, ccy - r); yy < std::min<int64_t>(Py, ccy + r + 1);
           ++yy)
        for (int64_t xx = std::max<int64_t>(0, ccx - r); xx < std::min<int64_t>(Px, ccx + r + 1);
             ++xx) {
          uint32_t& m = mask[static_cast<size_t>(xx * Py + yy)];
          if (m == 0) {
            m = window_code;
            candidates.emplace_back(static_cast<int>(xx), static_cast<int>(yy));
          }
        }
      for (const auto& c : candidates) {
        uint32_t& m = mask[static_cast<size_t>(c.first * Py + c.second)];
        if (evaluate(c0, cur, w, x, y, c.first, c.second, m, NB - 1)) found[w] = 1;
        m = 0;
      }
    }
    for (int k = 0; k < NB; ++k)
      for (int w = 0; w < Nt; ++w) slot[k * Nt + w] = w;
    for (int i = M - 2; i >= 0; --i)
      for (int j = i; j + 1 < M && dist[j + 1] > dist[j]; ++j) exchange(j, j + 1);
    int count = 1;
    const int L = std::min(p.max_group_size, M);
    for (int i = M - 2; i >= 0 && count < L && dist[i] < p.match_threshold; --i) ++count;
    Group g;
    g.size = avi_video::video_group_size(count);
    for (int i = 0; i < g.size; ++i) {
      const int e = M - 1 - i;
      g.members.push_back({slot[e], px[e], py[e]});
      if (p.skip_grouped) flags[slot[e]][static_cast<size_t>(px[e] * H + py[e])] = 1;
    }
    return g;
  }

 private:
  float distance(const std::vector<std::vector<int>>& c0, int cur, int w, int x, int y, int cx,
                 int cy, int rows, int first_row = 0, int32_t start = 0) const {
    int32_t sum = start;
    for (int r = first_row; r < rows; ++r)
      for (int q = 0; q < p.block_size; ++q) {
        const int d = c0[w][(cy + r) * W + cx + q] - c0[cur][(y + r) * W + x + q];
        sum += d * d;
      }
    last_sum = sum;
    return static_cast<float>(sum) * 1.5378700e-05f;
  }

  bool evaluate(const std::vector<std::vector<int>>& c0, int cur, int w, int x, int y, int cx,
                int cy, uint32_t candidate_code, int max_exchanges) {
    const int Nt = p.temporal_window;
    const int half = p.block_size / 2;
    if (distance(c0, cur, w, x, y, cx, cy, half) > dist[w]) return false;
    const float d = distance(c0, cur, w, x, y, cx, cy, p.block_size, half, last_sum);
    if (!(d < dist[w])) return false;
    dist[w] = d;
    px[w] = cx;
    py[w] = cy;
    if (w != cur) code[w] = candidate_code;
    for (int k = 0; k < max_exchanges && dist[(k + 1) * Nt + w] > dist[k * Nt + w]; ++k)
      exchange(k * Nt + w, (k + 1) * Nt + w);
    return true;
  }

  void exchange(int a, int b) {
    std::swap(dist[a], dist[b]);
    std::swap(px[a], px[b]);
    std::swap(py[a], py[b]);
    std::swap(code[a], code[b]);
    std::swap(slot[a], slot[b]);
  }

  avi_video::MatchParams p;
  int W, H, Px, Py, M;
  std::vector<float> dist;
  std::vector<int> px, py;
  std::vector<uint32_t> code;
  std::vector<int> slot;
  std::vector<uint32_t> mask;
  mutable int32_t last_sum = 0;
};

}  // namespace cofil::literal
