// SSE4.1 forms of dot_f32 and div_f32: the same partial sums and the same
// element groups as the portable forms, four lanes at a time.
#include <smmintrin.h>

#include <cmath>

#include "ordered_arith.h"
#include "vector_variants.h"

#define COFIL_SSE41 __attribute__((target("sse4.1")))

namespace cofil::kernels::detail {
namespace {

COFIL_SSE41 inline __m128 load4(Bytes p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); }

COFIL_SSE41 inline void store4(MutableBytes p, __m128 v) {
  _mm_storeu_ps(reinterpret_cast<float*>(p), v);
}

// Four quotients with the reciprocal refinement, each lane replaced by the
// exact quotient where the refinement cannot work (as in the portable form).
COFIL_SSE41 __m128 divide_refined4(__m128 a, __m128 b) {
  const __m128 r = _mm_rcp_ps(a);
  const __m128 q = _mm_mul_ps(r, b);
  const __m128 e = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(a, r));
  const __m128 result = _mm_add_ps(q, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(e, q), q), e));
  const __m128 abs_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 inf = _mm_set1_ps(INFINITY);
  const __m128 bad = _mm_or_ps(
      _mm_or_ps(_mm_cmpeq_ps(r, _mm_setzero_ps()), _mm_cmpeq_ps(_mm_and_ps(r, abs_mask), inf)),
      _mm_cmpnlt_ps(_mm_and_ps(result, abs_mask), inf));
  if (_mm_movemask_ps(bad) == 0) return result;
  return _mm_blendv_ps(result, _mm_div_ps(b, a), bad);
}

COFIL_SSE41 inline bool has_zero(__m128 a) {
  return _mm_movemask_ps(_mm_cmpeq_ps(a, _mm_setzero_ps())) != 0;
}

// a[i] is the left factor and each partial sum the left addend.
inline float product(Bytes a, Bytes b, int i) {
  return mul_ordered(load_f32(a + 4 * i), load_f32(b + 4 * i));
}

COFIL_SSE41 float dot4(Bytes a, Bytes b, int n) {
  if (n < 16) return dot_portable(a, b, n);
  const int head = dot_head_count(a, b, n);
  float first = 0.0f;
  int i = 0;
  for (; i < head; ++i) first = add_ordered(first, product(a, b, i));
  __m128 p0 = _mm_set_ps(0.0f, 0.0f, 0.0f, first);
  __m128 p1 = _mm_setzero_ps();
  __m128 p2 = _mm_setzero_ps();
  __m128 p3 = _mm_setzero_ps();
  for (; i + 16 <= n; i += 16) {
    const Bytes x = a + 4 * i;
    const Bytes y = b + 4 * i;
    p0 = add_ordered(p0, mul_ordered(load4(x), load4(y)));
    p1 = add_ordered(p1, mul_ordered(load4(x + 16), load4(y + 16)));
    p2 = add_ordered(p2, mul_ordered(load4(x + 32), load4(y + 32)));
    p3 = add_ordered(p3, mul_ordered(load4(x + 48), load4(y + 48)));
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, p0);
  for (; i + 2 <= n; i += 2) {
    lanes[0] = add_ordered(lanes[0], product(a, b, i));
    lanes[1] = add_ordered(lanes[1], product(a, b, i + 1));
  }
  if (i < n) lanes[0] = add_ordered(lanes[0], product(a, b, i));
  p0 = _mm_load_ps(lanes);
  // t_j = (p_j + p_(4+j)) + (p_(8+j) + p_(12+j)); result (t1 + t3) + (t0 + t2).
  const __m128 t = add_ordered(add_ordered(p0, p1), add_ordered(p2, p3));
  const __m128 pairs = add_ordered(_mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 0, 0, 1)),
                                   _mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 0, 0, 3)));
  const __m128 evens = add_ordered(t, _mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 0, 0, 2)));
  return _mm_cvtss_f32(add_ordered(pairs, evens));
}

COFIL_SSE41 bool div4(Bytes a, Bytes b, MutableBytes dst, int n) {
  const DivGroups g = div_groups(a, b, dst, n);
  bool zero = false;
  int done = 0;
  // Groups of one or two, and groups that hold a zero divisor, element by
  // element.
  const auto scalar_group = [&](int size) {
    zero = div_group_portable(a + 4 * done, b + 4 * done, dst + 4 * done, size) || zero;
    done += size;
  };
  if (g.head_single) scalar_group(1);
  if (g.head_pair) scalar_group(2);
  for (int k = 0; k < g.eights; ++k) {
    const __m128 a0 = load4(a + 4 * done);
    const __m128 a1 = load4(a + 4 * done + 16);
    if (has_zero(a0) || has_zero(a1)) {
      scalar_group(8);
      continue;
    }
    store4(dst + 4 * done, divide_refined4(a0, load4(b + 4 * done)));
    store4(dst + 4 * done + 16, divide_refined4(a1, load4(b + 4 * done + 16)));
    done += 8;
  }
  for (int k = 0; k < g.fours; ++k) {
    const __m128 a0 = load4(a + 4 * done);
    if (has_zero(a0)) {
      scalar_group(4);
      continue;
    }
    store4(dst + 4 * done, divide_refined4(a0, load4(b + 4 * done)));
    done += 4;
  }
  if (g.tail_pair) scalar_group(2);
  if (g.tail_single) scalar_group(1);
  return zero;
}

}  // namespace

float dot_sse41(Bytes a, Bytes b, int n) { return dot4(a, b, n); }

bool div_sse41(Bytes a, Bytes b, MutableBytes dst, int n) { return div4(a, b, dst, n); }

}  // namespace cofil::kernels::detail
