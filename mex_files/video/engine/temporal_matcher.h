// Spatio-temporal block matching for one reference block: a full search in the
// current frame, then every other frame of the window searched in windows that
// follow the motion found in the frame searched just before it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "best_lists.h"
#include "position_code.h"
#include "video_params.h"

namespace cofil::video {

// Sum of squared differences of two n x n blocks of M-row frames, block
// columns outer and rows inner, from d0. Rejected as soon as the first half
// of the columns exceeds the bound; accepted only strictly below it.
template <int kN>
inline bool pixel_distance(const float* R, const float* Q, int n_runtime, size_t M, float d0,
                           float bound, float& out) {
  const int n = kN ? kN : n_runtime;
  const int half = n / 2;
  float d = d0;
  for (int b = 0; b < half; ++b) {
    const float* r = R + b * M;
    const float* q = Q + b * M;
    for (int a = 0; a < n; ++a) {
      const float e = r[a] - q[a];
      d = d + e * e;
    }
  }
  if (d > bound) return false;
  for (int b = half; b < n; ++b) {
    const float* r = R + b * M;
    const float* q = Q + b * M;
    for (int a = 0; a < n; ++a) {
      const float e = r[a] - q[a];
      d = d + e * e;
    }
  }
  if (!(d < bound)) return false;
  out = d;
  return true;
}

template <int kN>
class TemporalMatcher {
 public:
  TemporalMatcher(const VideoParams& p, const MatchRules& rules)
      : n_(kN ? kN : p.block_size),
        M_(static_cast<size_t>(p.M)),
        A_(p.M - n_ + 1),
        U_(p.N - n_ + 1),
        NF_(p.temporal_window),
        NB_(p.best_per_frame),
        tau_(p.match_threshold),
        beta_(p.same_frame_bias),
        r_(clamp_radius(p.search_radius)),
        g_(clamp_radius(p.predict_radius)),
        first_bound_(rules.bound_starts_at_threshold ? tau_ : std::min(kDistanceInit, tau_)),
        lists_(NF_, NB_) {
    const size_t positions = A_ > 0 && U_ > 0 ? static_cast<size_t>(A_) * U_ : 0;
    visited_.assign(positions, 0);
    candidates_.reserve(positions);
  }

  BestLists& lists() { return lists_; }

  // Fills every slot's list for the reference (x0, y0) of slot c; frames[s]
  // is the frame matched in slot s.
  void match(const float* const* frames, int c, int x0, int y0) {
    BestLists& l = lists_;
    std::fill(l.dist.begin(), l.dist.end(), kDistanceInit);
    const float* R = frames[c] + x0 + static_cast<size_t>(y0) * M_;

    float bound = first_bound_;
    const int x_lo = std::max(x0 - r_, 0), x_hi = std::min(x0 + r_, A_ - 1);
    const int y_lo = std::max(y0 - r_, 0), y_hi = std::min(y0 + r_, U_ - 1);
    for (int x = x_lo; x <= x_hi; ++x) {
      for (int y = y_lo; y <= y_hi; ++y) {
        if (x == x0 && y == y0) continue;
        float d;
        if (pixel_distance<kN>(R, block(frames[c], x, y), n_, M_, 0.0f, bound, d)) {
          l.insert(c, d, x, y, nullptr, NB_ - 2);
          bound = std::min(l.dist[l.index(c, 0)], tau_);
        }
      }
    }
    const int ref = l.best(c);
    l.dist[ref] = kReferenceMarker;
    l.x[ref] = x0;
    l.y[ref] = y0;

    for (int f = c - 1; f >= 0; --f) search_other(frames, R, c, f, f + 1, x0, y0);
    for (int f = c + 1; f < NF_; ++f) search_other(frames, R, c, f, f - 1, x0, y0);
  }

 private:
  struct Candidate {
    int32_t x, y;
    uint32_t code;
  };

  // Windows are clipped to the frame, so a radius beyond the frame's extent
  // gathers what that extent gathers, and every negative radius gathers
  // nothing; clamping keeps the window bounds within int.
  int clamp_radius(int r) const { return std::max(-1, std::min(r, std::max(A_, U_) + 1)); }

  const float* block(const float* frame, int x, int y) const {
    return frame + x + static_cast<size_t>(y) * M_;
  }

  // Block rows cx - h ... cx + h and columns cy - h ... cy + h inside the
  // frame, columns outer and rows inner; each position once per frame, with
  // the code of the first window that reached it.
  void gather(int64_t cx, int64_t cy, int h, uint32_t code) {
    const int64_t x_lo = std::max<int64_t>(cx - h, 0), x_hi = std::min<int64_t>(cx + h, A_ - 1);
    const int64_t y_lo = std::max<int64_t>(cy - h, 0), y_hi = std::min<int64_t>(cy + h, U_ - 1);
    for (int64_t y = y_lo; y <= y_hi; ++y) {
      for (int64_t x = x_lo; x <= x_hi; ++x) {
        uint8_t& mark = visited_[static_cast<size_t>(x) * U_ + y];
        if (mark) continue;
        mark = 1;
        candidates_.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), code});
      }
    }
  }

  void search_other(const float* const* frames, const float* R, int c, int f, int neighbour, int x0,
                    int y0) {
    BestLists& l = lists_;
    const int e = l.best(neighbour);
    const bool far = f - c >= 2 || c - f >= 2;
    candidates_.clear();
    const uint32_t ref_code = position_code(x0, y0);
    if (!far) {
      gather(l.x[e], l.y[e], r_, position_code(l.x[e], l.y[e]));
      gather(x0, y0, 0, ref_code);
    } else {
      const BlockPoint pc = predicted_centre({l.x[e], l.y[e]}, decoded_position(l.code[e]));
      gather(pc.fast, pc.slow, g_, position_code(pc.fast, pc.slow));
      gather(x0, y0, 1, ref_code);
    }
    float bound = first_bound_;
    for (const Candidate& q : candidates_) {
      const float d0 = far && q.x == x0 && q.y == y0 ? -beta_ : 0.0f;
      float d;
      if (pixel_distance<kN>(R, block(frames[f], q.x, q.y), n_, M_, d0, bound, d)) {
        l.insert(f, d, q.x, q.y, &q.code, NB_ - 1);
        bound = std::min(l.dist[l.index(f, 0)], tau_);
      }
      visited_[static_cast<size_t>(q.x) * U_ + q.y] = 0;
    }
  }

  int n_;
  size_t M_;
  int A_, U_, NF_, NB_;
  float tau_, beta_;
  int r_, g_;
  float first_bound_;
  BestLists lists_;
  std::vector<uint8_t> visited_;
  std::vector<Candidate> candidates_;
};

}  // namespace cofil::video
