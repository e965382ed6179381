// The squared spectrum distance used in matching, in three parts with a bound
// test after the first two: d starts at the caller's value (the block-mean term
// or 0) and adds (ref[x] - cand[x])² in index order over [0, A/4), [A/4, A/2)
// and [A/2, A); a candidate is dropped when a partial sum exceeds the bound and
// accepted only when the total is strictly below it.
#pragma once

#include <algorithm>
#include <cstddef>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define COFIL_HAVE_AVX_VARIANT 1
#endif

#include "spectrum_ring.h"
#include "wide_forms.h"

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

// A run of kMatchLanes neighbouring candidates: block columns run ... run +
// kMatchLanes - 1 of one ring slot (run a multiple of kMatchLanes).
struct LaneRun {
  int slot;
  int run;
  int next_slot;  // where the search measures the same columns next (fetched ahead)
};

// The start values of one run's lanes and their partial sums after each of
// the three parts.
struct LanePartials {
  float start[kMatchLanes];
  float part[3][kMatchLanes];
};

// Runs summed side by side: each run's sums form independent chains of
// additions, so enough of them keep the adder busy instead of waiting on the
// latency of each addition.
constexpr int kChainsAtOnce = 8;

// One part of the sums of C runs: acc[c][j] = in[c][j] plus (ref[x] -
// cand[c][x * stride + j])² for x = x0 ... x1 - 1, one addition after the
// other per lane; ok[c] receives the lanes not above the bound (NaN passes:
// the caller's decision rejects it). With kWeighted each term is (ref[x] -
// cand)² · w[x].
template <int C, bool kWeighted>
inline void sum_part(const float* ref, const float* w, const float* const* cand, size_t stride,
                     int x0, int x1, const float* const* in, float* const* acc, float bound,
                     int* ok) {
  float d[C][kMatchLanes];
  for (int c = 0; c < C; ++c)
    for (int j = 0; j < kMatchLanes; ++j) d[c][j] = in[c][j];
  for (int x = x0; x < x1; ++x) {
    const float a = ref[x];
    for (int c = 0; c < C; ++c) {
      const float* b = cand[c] + x * stride;
      for (int j = 0; j < kMatchLanes; ++j) {
        const float t = a - b[j];
        if constexpr (kWeighted)
          d[c][j] += (t * t) * w[x];
        else
          d[c][j] += t * t;
      }
    }
  }
  for (int c = 0; c < C; ++c) {
    ok[c] = 0;
    for (int j = 0; j < kMatchLanes; ++j) {
      acc[c][j] = d[c][j];
      ok[c] |= !(d[c][j] > bound) << j;
    }
  }
}

#if defined(COFIL_HAVE_AVX_VARIANT)
// The same part eight lanes to a register (AVX instructions, taken where the
// wide forms run): the same operations lane by lane, so the same bits (no
// fused multiply-add).
template <int C, bool kWeighted>
__attribute__((target("avx"))) void sum_part_avx(const float* ref, const float* w,
                                                 const float* const* cand, size_t stride, int x0,
                                                 int x1, const float* const* in, float* const* acc,
                                                 float bound, int* ok) {
  static_assert(kMatchLanes == 8, "one register of lanes per run");
  __m256 d[C];
#pragma GCC unroll 8
  for (int c = 0; c < C; ++c) d[c] = _mm256_loadu_ps(in[c]);
  const float* b[C];
#pragma GCC unroll 8
  for (int c = 0; c < C; ++c) b[c] = cand[c] + x0 * stride;
  for (int x = x0; x < x1; ++x) {
    const __m256 a = _mm256_broadcast_ss(ref + x);
    __m256 wx;
    if constexpr (kWeighted) wx = _mm256_broadcast_ss(w + x);
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) {
      const __m256 t = _mm256_sub_ps(a, _mm256_loadu_ps(b[c]));
      if constexpr (kWeighted)
        d[c] = _mm256_add_ps(d[c], _mm256_mul_ps(_mm256_mul_ps(t, t), wx));
      else
        d[c] = _mm256_add_ps(d[c], _mm256_mul_ps(t, t));
      b[c] += stride;
    }
  }
  const __m256 limit = _mm256_set1_ps(bound);
#pragma GCC unroll 8
  for (int c = 0; c < C; ++c) {
    _mm256_storeu_ps(acc[c], d[c]);
    ok[c] = _mm256_movemask_ps(_mm256_cmp_ps(d[c], limit, _CMP_NGT_UQ));
  }
}
#endif

// Clears in pass[c] the lanes whose start is above the bound (a NaN start stays).
template <bool kAvx>
inline void drop_starts_above(const LanePartials* out, int count, float bound, int* pass) {
  for (int c = 0; c < count; ++c) {
    for (int j = 0; j < kMatchLanes; ++j)
      if (out[c].start[j] > bound) pass[c] &= ~(1 << j);
  }
}

#if defined(COFIL_HAVE_AVX_VARIANT)
template <>
__attribute__((target("avx"))) inline void drop_starts_above<true>(const LanePartials* out,
                                                                   int count, float bound,
                                                                   int* pass) {
  const __m256 limit = _mm256_set1_ps(bound);
  for (int c = 0; c < count; ++c)
    pass[c] &= ~_mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(out[c].start), limit, _CMP_GT_OQ));
}
#endif

// sum_part (or sum_part_avx) for the chain count m, 1 ... kChainsAtOnce.
template <bool kAvx, bool kWeighted, int C = 1>
inline void sum_chains(int m, const float* ref, const float* w, const float* const* cand,
                       size_t stride, int x0, int x1, const float* const* in, float* const* acc,
                       float bound, int* ok) {
  if constexpr (C < kChainsAtOnce) {
    if (m != C) {
      sum_chains<kAvx, kWeighted, C + 1>(m, ref, w, cand, stride, x0, x1, in, acc, bound, ok);
      return;
    }
  }
#if defined(COFIL_HAVE_AVX_VARIANT)
  if constexpr (kAvx) {
    sum_part_avx<C, kWeighted>(ref, w, cand, stride, x0, x1, in, acc, bound, ok);
    return;
  }
#endif
  sum_part<C, kWeighted>(ref, w, cand, stride, x0, x1, in, acc, bound, ok);
}

// At most this many runs go through lane_distances in one call.
constexpr int kMaxLaneRuns = 64;

// The partial sums of `count` runs (cand[c][x * stride + j] is coefficient x
// of lane j of run c, whose sums start from out[c].start), each lane in the
// order of three_part_distance (of weighted_block_distance when w is given),
// and in pass[c] the lanes of pass[c] (a bit per lane, set by the caller) that
// are not above `bound` at the start (which only weighted sums can fail
// otherwise than through their first part) and after each of the three parts.
// The bound only falls while a search goes on, so a lane that fails now fails
// later: only the passing lanes need a decision against the bound of their
// turn (a total equal to the bound may still rank first), and a run leaves the sums once
// none of its lanes is left; the runs still in go on kChainsAtOnce at a time.
// kAvx selects the AVX form.
template <bool kAvx, bool kWeighted>
inline void lane_distances(const float* ref, const float* w, const float* const* cand,
                           size_t stride, int coeffs, int count, float bound, LanePartials* out,
                           int* pass) {
  const int ends[3] = {coeffs / 4, coeffs / 2, coeffs};
  int live[kMaxLaneRuns];
  int n = 0;
  drop_starts_above<kAvx>(out, count, bound, pass);
  for (int c = 0; c < count; ++c)
    if (pass[c]) live[n++] = c;
  for (int part = 0, x0 = 0; part < 3 && n > 0; x0 = ends[part++]) {
    const int x1 = ends[part];
    int kept = 0;
    for (int first = 0; first < n; first += kChainsAtOnce) {
      const int m = std::min(kChainsAtOnce, n - first);
      const float* chain_cand[kChainsAtOnce];
      const float* in[kChainsAtOnce];
      float* acc[kChainsAtOnce];
      int ok[kChainsAtOnce];
      for (int k = 0; k < m; ++k) {
        const int c = live[first + k];
        chain_cand[k] = cand[c];
        in[k] = part == 0 ? out[c].start : out[c].part[part - 1];
        acc[k] = out[c].part[part];
      }
      sum_chains<kAvx, kWeighted>(m, ref, w, chain_cand, stride, x0, x1, in, acc, bound, ok);
      // The runs that go on move to the front of the list, in their order.
      for (int k = 0; k < m; ++k) {
        const int c = live[first + k];
        pass[c] &= ok[k];
        if (pass[c]) live[kept++] = c;
      }
    }
    n = kept;
  }
}

// lane_distances in the widest form the processor runs; w may be null.
inline void lane_distances_fastest(const float* ref, const float* w, const float* const* cand,
                                   size_t stride, int coeffs, int count, float bound,
                                   LanePartials* out, int* pass) {
#if defined(COFIL_HAVE_AVX_VARIANT)
  if (avx2_forms()) {
    if (w)
      lane_distances<true, true>(ref, w, cand, stride, coeffs, count, bound, out, pass);
    else
      lane_distances<true, false>(ref, w, cand, stride, coeffs, count, bound, out, pass);
    return;
  }
#endif
  if (w)
    lane_distances<false, true>(ref, w, cand, stride, coeffs, count, bound, out, pass);
  else
    lane_distances<false, false>(ref, w, cand, stride, coeffs, count, bound, out, pass);
}

// The runs runs[0 ... count - 1] of the ring; candidate pos starts from
// start_of(pos) (its mean term, or 0), and `weights`, when given, weight the
// terms. pass[c] holds the lanes to measure of run c and receives those that
// pass.
template <class StartOf>
inline void ring_run_distances(const float* ref, const SpectrumRing& ring, int block_cols,
                               const LaneRun* runs, int count, int coeffs, StartOf&& start_of,
                               float bound, LanePartials* out, int* pass,
                               const float* weights = nullptr) {
  for (int first = 0; first < count; first += kMaxLaneRuns) {
    const int m = std::min(kMaxLaneRuns, count - first);
    const float* cand[kMaxLaneRuns];
    for (int k = 0; k < m; ++k) {
      const LaneRun& r = runs[first + k];
      const int pos = r.slot * block_cols + r.run;
      for (int j = 0; j < kMatchLanes; ++j) out[first + k].start[j] = start_of(pos + j);
      cand[k] = ring.run(r.slot, r.run);
      const float* next = ring.run(r.next_slot, r.run);
      for (int f = 0; f < coeffs / 4 * kMatchLanes; f += 16) __builtin_prefetch(next + f);
    }
    lane_distances_fastest(ref, weights, cand, ring.stride(), coeffs, m, bound, out + first,
                           pass + first);
  }
}

}  // namespace cofil
