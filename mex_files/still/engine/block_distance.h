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
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define COFIL_HAVE_AVX_VARIANT 1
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

// Rows of candidates measured together: their sums are independent, so
// several are in flight at once.
constexpr int kMatchRows = 2;

// The partial sums of kRows runs of kMatchLanes neighbouring candidates
// (cand[r][x * stride + j] is coefficient x of lane j of run r), each lane in
// the order above, and in pass[r] the lanes of `lanes` (a bit per lane) that
// pass all three tests against `bound`. The bound only falls while a search
// goes on, so a lane that fails now fails later: only the passing lanes need a
// decision against the bound of their turn, and the sums stop once no lane of
// any run is left.
struct LanePartials {
  float part[3][kMatchLanes];
};

template <int kRows>
inline void three_part_distances(const float* ref, const float* const* cand, size_t stride,
                                 int coeffs, const float* const* start, int lanes, float bound,
                                 LanePartials* out, int* pass) {
  static_assert(kMatchLanes % 4 == 0 && kMatchLanes <= 16, "whole quads, one mask");
  const int ends[3] = {coeffs / 4, coeffs / 2, coeffs};
  for (int r = 0; r < kRows; ++r) pass[r] = lanes;
  int x = 0;
#if defined(__SSE2__)
  constexpr int kQuads = kMatchLanes / 4;
  __m128 d[kRows][kQuads];
  for (int r = 0; r < kRows; ++r)
    for (int q = 0; q < kQuads; ++q) d[r][q] = _mm_loadu_ps(start[r] + 4 * q);
  const __m128 limit = _mm_set1_ps(bound);
  for (int part = 0; part < 3; ++part) {
    for (; x < ends[part]; ++x) {
      const __m128 a = _mm_set1_ps(ref[x]);
      for (int r = 0; r < kRows; ++r) {
        const float* b = cand[r] + x * stride;
        for (int q = 0; q < kQuads; ++q) {
          const __m128 t = _mm_sub_ps(a, _mm_loadu_ps(b + 4 * q));
          d[r][q] = _mm_add_ps(d[r][q], _mm_mul_ps(t, t));
        }
      }
    }
    int any = 0;
    for (int r = 0; r < kRows; ++r) {
      int ok = 0;
      for (int q = 0; q < kQuads; ++q) {
        _mm_storeu_ps(out[r].part[part] + 4 * q, d[r][q]);
        // Not above the bound after the first two parts (NaN passes there),
        // strictly below it at the end.
        const __m128 test = part < 2 ? _mm_cmpngt_ps(d[r][q], limit) : _mm_cmplt_ps(d[r][q], limit);
        ok |= _mm_movemask_ps(test) << (4 * q);
      }
      pass[r] &= ok;
      any |= pass[r];
    }
    if (!any) return;
  }
#else
  float d[kRows][kMatchLanes];
  for (int r = 0; r < kRows; ++r)
    for (int j = 0; j < kMatchLanes; ++j) d[r][j] = start[r][j];
  for (int part = 0; part < 3; ++part) {
    for (; x < ends[part]; ++x) {
      const float a = ref[x];
      for (int r = 0; r < kRows; ++r) {
        const float* b = cand[r] + x * stride;
        for (int j = 0; j < kMatchLanes; ++j) {
          const float t = a - b[j];
          d[r][j] += t * t;
        }
      }
    }
    int any = 0;
    for (int r = 0; r < kRows; ++r) {
      int ok = 0;
      for (int j = 0; j < kMatchLanes; ++j) {
        out[r].part[part][j] = d[r][j];
        ok |= (part < 2 ? !(d[r][j] > bound) : d[r][j] < bound) << j;
      }
      pass[r] &= ok;
      any |= pass[r];
    }
    if (!any) return;
  }
#endif
}

#if defined(COFIL_HAVE_AVX_VARIANT)
// The same sums eight lanes to a register, for processors with AVX: the same
// operations lane by lane, so the same bits (no fused multiply-add).
template <int kRows>
__attribute__((target("avx"))) void three_part_distances_avx(
    const float* ref, const float* const* cand, size_t stride, int coeffs,
    const float* const* start, int lanes, float bound, LanePartials* out, int* pass) {
  static_assert(kMatchLanes == 8, "one register of lanes per row");
  const int ends[3] = {coeffs / 4, coeffs / 2, coeffs};
  for (int r = 0; r < kRows; ++r) pass[r] = lanes;
  int x = 0;
  __m256 d[kRows];
  for (int r = 0; r < kRows; ++r) d[r] = _mm256_loadu_ps(start[r]);
  const __m256 limit = _mm256_set1_ps(bound);
  for (int part = 0; part < 3; ++part) {
    for (; x < ends[part]; ++x) {
      const __m256 a = _mm256_set1_ps(ref[x]);
      for (int r = 0; r < kRows; ++r) {
        const __m256 t = _mm256_sub_ps(a, _mm256_loadu_ps(cand[r] + x * stride));
        d[r] = _mm256_add_ps(d[r], _mm256_mul_ps(t, t));
      }
    }
    int any = 0;
    for (int r = 0; r < kRows; ++r) {
      _mm256_storeu_ps(out[r].part[part], d[r]);
      const __m256 test = part < 2 ? _mm256_cmp_ps(d[r], limit, _CMP_NGT_UQ)
                                   : _mm256_cmp_ps(d[r], limit, _CMP_LT_OQ);
      pass[r] &= _mm256_movemask_ps(test);
      any |= pass[r];
    }
    if (!any) return;
  }
}
#endif

// three_part_distances in the widest form the processor runs.
template <int kRows>
inline void three_part_distances_fastest(const float* ref, const float* const* cand, size_t stride,
                                         int coeffs, const float* const* start, int lanes,
                                         float bound, LanePartials* out, int* pass) {
#if defined(COFIL_HAVE_AVX_VARIANT)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) {
    three_part_distances_avx<kRows>(ref, cand, stride, coeffs, start, lanes, bound, out, pass);
    return;
  }
#endif
  three_part_distances<kRows>(ref, cand, stride, coeffs, start, lanes, bound, out, pass);
}

// kRows ring rows of kMatchLanes candidates each: row k's run starts at ring
// position slots[k] * block_cols + run, and candidate pos starts from
// start_of(pos) (its mean term, or 0).
template <int kRows, class StartOf>
inline void ring_row_distances(const float* ref, const SpectrumRing& ring, int block_cols,
                               const int* slots, int run, int coeffs, StartOf&& start_of, int lanes,
                               float bound, LanePartials* out, int* pass) {
  float start[kRows][kMatchLanes];
  const float* starts[kRows];
  const float* cand[kRows];
  for (int k = 0; k < kRows; ++k) {
    const int pos = slots[k] * block_cols + run;
    for (int j = 0; j < kMatchLanes; ++j) start[k][j] = start_of(pos + j);
    starts[k] = start[k];
    cand[k] = ring.base(pos);
  }
  three_part_distances_fastest<kRows>(ref, cand, ring.stride(), coeffs, starts, lanes, bound, out,
                                      pass);
}

// The decision of lane j against the bound in force when it is reached.
inline bool lane_accepted(const LanePartials& p, int j, float bound) {
  if (p.part[0][j] > bound || p.part[1][j] > bound) return false;
  return p.part[2][j] < bound;
}

}  // namespace cofil
