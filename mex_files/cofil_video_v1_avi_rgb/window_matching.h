// Block matching over the frame window: a full search around the reference in its own frame,
// then, in every other frame of the window, a static test at the reference's own position or
// one predictive search window. Per-frame best lists are merged into one group, reference
// first. Distances compare the c0 samples of one colour ring as integers (a plane of W x H
// samples per slot).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "frame_window.h"
#include "position_code.h"

namespace cofil::avi_video {

struct Member {
  int slot;
  int x;
  int y;
};

struct MatchParams {
  int block_size;
  int search_radius;
  int predict_radius;
  int max_group_size;
  int temporal_window;
  int best_per_frame;
  float match_threshold;
  float static_threshold;
  bool skip_grouped;
};

inline constexpr float kDistanceScale = 0x1.020304p-16f;  // 1/65025
inline constexpr float kReferenceMarker = -1024.0f;
inline constexpr int kMaxVideoGroup = 32;
static_assert(kDistanceScale == 1.5378700e-05f, "distance scale must be the single 1/65025");

// The largest power of two not above `count`, capped at 32.
inline int video_group_size(int count) {
  if (count > 31) return 32;
  if (count > 15) return 16;
  if (count > 7) return 8;
  if (count > 3) return 4;
  if (count > 1) return 2;
  return 1;
}

// FixedN1 > 0 makes the block size a constant of the instance.
template <int FixedN1>
class WindowMatcher {
 public:
  WindowMatcher(const MatchParams& p, const FrameGeometry& g)
      : p_(p),
        N1_(FixedN1 > 0 ? FixedN1 : p.block_size),
        W_(g.W),
        H_(g.H),
        Px_(g.W - N1_ + 1),
        Py_(g.H - N1_ + 1),
        Nt_(p.temporal_window),
        NB_(p.best_per_frame),
        M_(p.best_per_frame * p.temporal_window),
        dist_(static_cast<size_t>(M_)),
        x_(static_cast<size_t>(M_), 0),
        y_(static_cast<size_t>(M_), 0),
        code_(static_cast<size_t>(M_), 0),
        found_(static_cast<size_t>(Nt_), 0),
        order_(static_cast<size_t>(M_)) {}

  int columns() const { return Px_; }
  int rows() const { return Py_; }

  // Group of the reference (x, y) of slot `cur`; `frames[slot]` are the c0 planes matched
  // on, `flags[slot]` the grouped flags. Returns the group size; members best first.
  int match(const int16_t* const* frames, uint8_t* const* flags, int cur, int x, int y,
            Member* group) {
    std::fill(dist_.begin(), dist_.end(), p_.match_threshold);
    std::fill(found_.begin(), found_.end(), 0);
    const int16_t* ref = frames[cur] + static_cast<size_t>(y) * W_ + x;
    const int64_t Ns = p_.search_radius;
    const int x0 = static_cast<int>(std::max<int64_t>(0, x - Ns));
    const int x1 = static_cast<int>(std::min<int64_t>(Px_, x + Ns + 1));
    const int y0 = static_cast<int>(std::max<int64_t>(0, y - Ns));
    const int y1 = static_cast<int>(std::min<int64_t>(Py_, y + Ns + 1));
    // Own frame: column by column; the best entry stays free for the reference.
    for (int cx = x0; cx < x1; ++cx)
      for (int cy = y0; cy < y1; ++cy)
        if (cx != x || cy != y) consider(frames[cur], ref, cur, cx, cy, 0, NB_ - 2);
    set_entry(index(NB_ - 1, cur), kReferenceMarker, x, y, 0);
    found_[static_cast<size_t>(cur)] = 1;
    for (int w = cur - 1; w >= 0; --w) search_other(frames, ref, cur, w, x, y);
    for (int w = cur + 1; w < Nt_; ++w) search_other(frames, ref, cur, w, x, y);
    const int G = merge();
    for (int i = 0; i < G; ++i) {
      const size_t e = order_[static_cast<size_t>(M_ - 1 - i)];
      group[i] = {static_cast<int>(e % static_cast<size_t>(Nt_)), x_[e], y_[e]};
      if (p_.skip_grouped)
        flags[group[i].slot][static_cast<size_t>(group[i].x) * H_ + group[i].y] = 1;
    }
    return G;
  }

 private:
  size_t index(int k, int w) const { return static_cast<size_t>(k) * Nt_ + w; }

  void set_entry(size_t e, float d, int x, int y, uint32_t code) {
    dist_[e] = d;
    x_[e] = x;
    y_[e] = y;
    code_[e] = code;
  }

  // Squared c0 differences of rows [r0, r1) in wrapping 32-bit arithmetic. Integer sums in
  // any order give the same value, so eight samples at a time where SSE2 is there, kept in
  // the register's lanes over all the rows and added up once.
  uint32_t row_sum(const int16_t* a, const int16_t* b, int r0, int r1, uint32_t sum) const {
    const int N1 = FixedN1 > 0 ? FixedN1 : N1_;
    int vector_end = 0;
#ifdef __SSE2__
    vector_end = N1 - N1 % 8;
    if (vector_end > 0) {
      __m128i lanes = _mm_setzero_si128();
      for (int r = r0; r < r1; ++r) {
        const int16_t* pa = a + static_cast<size_t>(r) * W_;
        const int16_t* pb = b + static_cast<size_t>(r) * W_;
        for (int q = 0; q < vector_end; q += 8) {
          // Samples lie in 0 .. 442 (c0), so their differences fit 16 bits.
          const __m128i d =
              _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pa + q)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(pb + q)));
          lanes = _mm_add_epi32(lanes, _mm_madd_epi16(d, d));
        }
      }
      lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
      lanes = _mm_add_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
      sum += static_cast<uint32_t>(_mm_cvtsi128_si32(lanes));
    }
#endif
    if (vector_end == N1) return sum;
    for (int r = r0; r < r1; ++r) {
      const int16_t* pa = a + static_cast<size_t>(r) * W_;
      const int16_t* pb = b + static_cast<size_t>(r) * W_;
      for (int q = vector_end; q < N1; ++q) {
        const int d = pa[q] - pb[q];
        sum += static_cast<uint32_t>(d * d);
      }
    }
    return sum;
  }
  static float scaled(uint32_t sum) {
    return static_cast<float>(static_cast<int32_t>(sum)) * kDistanceScale;
  }

  // One candidate against slot w's list: early exit after half the rows, acceptance strictly
  // below the worst entry, then insertion toward the best end.
  void consider(const int16_t* frame, const int16_t* ref, int w, int cx, int cy, uint32_t code,
                int max_exchanges) {
    const int N1 = FixedN1 > 0 ? FixedN1 : N1_;
    const int16_t* cand = frame + static_cast<size_t>(cy) * W_ + cx;
    const float worst = dist_[index(0, w)];
    uint32_t sum = row_sum(cand, ref, 0, N1 / 2, 0);
    if (scaled(sum) > worst) return;
    sum = row_sum(cand, ref, N1 / 2, N1, sum);
    const float d = scaled(sum);
    if (!(d < worst)) return;
    set_entry(index(0, w), d, cx, cy, code);
    for (int k = 0; k < max_exchanges && dist_[index(k + 1, w)] > dist_[index(k, w)]; ++k) {
      const size_t a = index(k, w), b = index(k + 1, w);
      std::swap(dist_[a], dist_[b]);
      std::swap(x_[a], x_[b]);
      std::swap(y_[a], y_[b]);
      std::swap(code_[a], code_[b]);
    }
    found_[static_cast<size_t>(w)] = 1;
  }

  void search_other(const int16_t* const* frames, const int16_t* ref, int cur, int w, int x,
                    int y) {
    const int N1 = FixedN1 > 0 ? FixedN1 : N1_;
    const int16_t* own = frames[w] + static_cast<size_t>(y) * W_ + x;
    if (scaled(row_sum(own, ref, 0, N1, 0)) <= p_.static_threshold) {
      set_entry(index(NB_ - 1, w), 0.0f, x, y, video::position_code(x, y));
      found_[static_cast<size_t>(w)] = 1;
      return;
    }
    const int n = w < cur ? w + 1 : w - 1;
    int64_t cx = x, cy = y, radius = p_.search_radius;
    if (n != cur) {
      radius = p_.predict_radius;
      // A neighbour that found nothing for this reference predicts no motion.
      if (found_[static_cast<size_t>(n)]) {
        const size_t b = index(NB_ - 1, n);
        const video::BlockPoint c =
            video::predicted_centre({x_[b], y_[b]}, video::decoded_position(code_[b]));
        cx = c.fast;
        cy = c.slow;
      }
    }
    const uint32_t code = video::position_code(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
    const int y0 = static_cast<int>(std::max<int64_t>(0, cy - radius));
    const int y1 = static_cast<int>(std::min<int64_t>(Py_, cy + radius + 1));
    const int x0 = static_cast<int>(std::max<int64_t>(0, cx - radius));
    const int x1 = static_cast<int>(std::min<int64_t>(Px_, cx + radius + 1));
    for (int py = y0; py < y1; ++py)
      for (int px = x0; px < x1; ++px) consider(frames[w], ref, w, px, py, code, NB_ - 1);
  }

  // Stable insertion sort of all entries, worst first; then the reference and the entries
  // below the match threshold, up to the group bound.
  int merge() {
    for (int i = 0; i < M_; ++i) order_[static_cast<size_t>(i)] = static_cast<size_t>(i);
    const auto d = [this](int i) { return dist_[order_[static_cast<size_t>(i)]]; };
    for (int i = M_ - 2; i >= 0; --i)
      for (int j = i; j + 1 < M_ && d(j + 1) > d(j); ++j)
        std::swap(order_[static_cast<size_t>(j)], order_[static_cast<size_t>(j + 1)]);
    const int limit = std::min(p_.max_group_size, M_);
    int count = 1;
    for (int i = M_ - 2; i >= 0 && count < limit && d(i) < p_.match_threshold; --i) ++count;
    return video_group_size(count);
  }

  MatchParams p_;
  int N1_, W_, H_, Px_, Py_, Nt_, NB_, M_;
  std::vector<float> dist_;
  std::vector<int32_t> x_, y_;
  std::vector<uint32_t> code_;
  std::vector<uint8_t> found_;
  std::vector<size_t> order_;
};

}  // namespace cofil::avi_video
