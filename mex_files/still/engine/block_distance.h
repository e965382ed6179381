// The squared spectrum distance used in matching, in three parts with a bound
// test after the first two: d starts at the caller's value (the block-mean term
// or 0) and adds (ref[x] - cand[x])² in index order over [0, A/4), [A/4, A/2)
// and [A/2, A); a candidate is dropped when a partial sum exceeds the bound and
// accepted only when the total is strictly below it.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "spectrum_ring.h"

namespace cofil {

// One candidate; its coefficient k is cand[k * stride].
inline bool three_part_distance(const float* ref, const float* cand, size_t stride, int coeffs,
                                float d, float bound, float& out) {
  const int q1 = coeffs / 4, q2 = coeffs / 2;
  int x = 0;
  for (; x < q1; ++x) {
    const float t = ref[x] - cand[x * stride];
    d += t * t;
  }
  if (d > bound) return false;
  for (; x < q2; ++x) {
    const float t = ref[x] - cand[x * stride];
    d += t * t;
  }
  if (d > bound) return false;
  for (; x < coeffs; ++x) {
    const float t = ref[x] - cand[x * stride];
    d += t * t;
  }
  out = d;
  return d < bound;
}

// The partial sums of kMatchLanes neighbouring candidates (cand0[x * stride + j]
// is coefficient x of lane j), each lane in the order above, and the lanes of
// `lanes` (a bit per lane) that pass all three tests against `bound`. The bound
// only falls while a search goes on, so a lane that fails now fails later:
// only the returned lanes need a decision against the bound of their turn, and
// the sums stop once no lane is left.
struct LanePartials {
  float part[3][kMatchLanes];
};

inline int three_part_distances(const float* ref, const float* cand0, size_t stride, int coeffs,
                                const float* start, int lanes, float bound, LanePartials& out) {
  static_assert(kMatchLanes % 4 == 0 && kMatchLanes <= 16, "whole quads, one mask");
  const int ends[3] = {coeffs / 4, coeffs / 2, coeffs};
  int alive = lanes;
  int x = 0;
#if defined(__SSE2__)
  // Four-lane quads: independent sums, so the additions of different lanes
  // overlap in the pipeline.
  constexpr int kQuads = kMatchLanes / 4;
  __m128 d[kQuads];
  for (int q = 0; q < kQuads; ++q) d[q] = _mm_loadu_ps(start + 4 * q);
  const __m128 limit = _mm_set1_ps(bound);
  for (int part = 0; part < 3; ++part) {
    for (; x < ends[part]; ++x) {
      const __m128 a = _mm_set1_ps(ref[x]);
      const float* b = cand0 + x * stride;
      for (int q = 0; q < kQuads; ++q) {
        const __m128 t = _mm_sub_ps(a, _mm_loadu_ps(b + 4 * q));
        d[q] = _mm_add_ps(d[q], _mm_mul_ps(t, t));
      }
    }
    int pass = 0;
    for (int q = 0; q < kQuads; ++q) {
      _mm_storeu_ps(out.part[part] + 4 * q, d[q]);
      // Not above the bound after the first two parts (NaN passes there),
      // strictly below it at the end.
      const __m128 ok = part < 2 ? _mm_cmpngt_ps(d[q], limit) : _mm_cmplt_ps(d[q], limit);
      pass |= _mm_movemask_ps(ok) << (4 * q);
    }
    alive &= pass;
    if (!alive) return 0;
  }
#else
  float d[kMatchLanes];
  for (int j = 0; j < kMatchLanes; ++j) d[j] = start[j];
  for (int part = 0; part < 3; ++part) {
    for (; x < ends[part]; ++x) {
      const float a = ref[x];
      const float* b = cand0 + x * stride;
      for (int j = 0; j < kMatchLanes; ++j) {
        const float t = a - b[j];
        d[j] += t * t;
      }
    }
    int pass = 0;
    for (int j = 0; j < kMatchLanes; ++j) {
      out.part[part][j] = d[j];
      pass |= (part < 2 ? !(d[j] > bound) : d[j] < bound) << j;
    }
    alive &= pass;
    if (!alive) return 0;
  }
#endif
  return alive;
}

// The decision of lane j against the bound in force when it is reached.
inline bool lane_accepted(const LanePartials& p, int j, float bound) {
  if (p.part[0][j] > bound || p.part[1][j] > bound) return false;
  return p.part[2][j] < bound;
}

}  // namespace cofil
