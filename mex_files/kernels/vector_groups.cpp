// The alignment-driven order of work of dot_f32 and div_f32, shared by all
// their forms, and their portable forms. The reciprocal estimate of div_f32
// is the processor's own (the single-element form of the packed instruction).
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ordered_arith.h"
#include "vector_variants.h"

namespace cofil::kernels::detail {
namespace {

std::uintptr_t address(Bytes p) { return reinterpret_cast<std::uintptr_t>(p); }

// a[i] is the left factor, and every partial sum the left addend of what is
// added to it, so the NaN a result carries is the same on every slot.
float product(Bytes a, Bytes b, int i) {
  return mul_ordered(load_f32(a + 4 * i), load_f32(b + 4 * i));
}

// The quotient of an element whose group holds a zero divisor.
float divide_in_zero_group(float a, float b) {
  if (a != 0.0f) return b / a;
  if (b > 0.0f) return INFINITY;
  if (b < 0.0f) return -INFINITY;
  const std::uint32_t quiet_nan = 0x7FC00000u;
  float nan;
  std::memcpy(&nan, &quiet_nan, sizeof nan);
  return nan;
}

// The refined reciprocal quotient; the exact quotient where the refinement
// cannot work (an infinite, subnormal or huge divisor, whose estimate is 0 or
// infinite, or a refinement that ends in an infinity or NaN).
float divide_refined(float a, float b) {
  const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(a)));
  const float q = r * b;
  const float e = 1.0f - a * r;
  const float result = q + (e * q + q) * e;
  if (r == 0.0f || std::isinf(r) || !std::isfinite(result)) return b / a;
  return result;
}

}  // namespace

bool div_group_portable(Bytes a, Bytes b, MutableBytes dst, int g) {
  bool zero = false;
  for (int i = 0; i < g; ++i) zero = zero || load_f32(a + 4 * i) == 0.0f;
  for (int i = 0; i < g; ++i) {
    const float x = load_f32(a + 4 * i);
    const float y = load_f32(b + 4 * i);
    store_f32(dst + 4 * i, zero ? divide_in_zero_group(x, y) : divide_refined(x, y));
  }
  return zero;
}

int dot_head_count(Bytes a, Bytes b, int n) {
  std::uintptr_t pa = address(a);
  std::uintptr_t pb = address(b);
  if (pa % 16 == 0 && pb % 16 == 0) return 0;
  if (pb % 4 != 0 && pa % 4 == 0) std::swap(pa, pb);
  if (pb % 4 != 0) return n;
  return std::min(n, static_cast<int>((16 - pb % 16) % 16 / 4));
}

float dot_portable(Bytes a, Bytes b, int n) {
  if (n < 16) {
    float even = 0.0f;
    float odd = 0.0f;
    int i = 0;
    for (; i + 2 <= n; i += 2) {
      even = add_ordered(even, product(a, b, i));
      odd = add_ordered(odd, product(a, b, i + 1));
    }
    if (i < n) odd = add_ordered(odd, product(a, b, i));
    return add_ordered(odd, even);
  }
  float p[16] = {};
  const int head = dot_head_count(a, b, n);
  int i = 0;
  for (; i < head; ++i) p[0] = add_ordered(p[0], product(a, b, i));
  // Blocks of sixteen, four lanes at a time: P_(4q+m) is lane m of part q.
  __m128 part[4];
  for (int q = 0; q < 4; ++q) part[q] = _mm_loadu_ps(p + 4 * q);
  for (; i + 16 <= n; i += 16) {
    for (int q = 0; q < 4; ++q) {
      const __m128 x = _mm_loadu_ps(reinterpret_cast<const float*>(a + 4 * (i + 4 * q)));
      const __m128 y = _mm_loadu_ps(reinterpret_cast<const float*>(b + 4 * (i + 4 * q)));
      part[q] = add_ordered(part[q], mul_ordered(x, y));
    }
  }
  for (int q = 0; q < 4; ++q) _mm_storeu_ps(p + 4 * q, part[q]);
  for (; i + 2 <= n; i += 2) {
    p[0] = add_ordered(p[0], product(a, b, i));
    p[1] = add_ordered(p[1], product(a, b, i + 1));
  }
  if (i < n) p[0] = add_ordered(p[0], product(a, b, i));
  float t[4];
  for (int j = 0; j < 4; ++j) {
    t[j] = add_ordered(add_ordered(p[j], p[4 + j]), add_ordered(p[8 + j], p[12 + j]));
  }
  return add_ordered(add_ordered(t[1], t[3]), add_ordered(t[0], t[2]));
}

DivGroups div_groups(Bytes a, Bytes b, Bytes dst, int n) {
  DivGroups g{};
  int left = n;
  if (address(a) % 4 == 0 && address(b) % 4 == 0 && address(dst) % 4 == 0) {
    if (address(dst) % 8 != 0 && left >= 1) {
      g.head_single = 1;
      left -= 1;
    }
    if ((address(dst) + 4 * g.head_single) % 16 != 0 && left >= 2) {
      g.head_pair = 2;
      left -= 2;
    }
    g.eights = left / 8;
    left %= 8;
    if (left >= 4) {
      g.fours = 1;
      left -= 4;
    }
  } else {
    g.fours = left / 4;
    left %= 4;
  }
  if (left >= 2) {
    g.tail_pair = 2;
    left -= 2;
  }
  g.tail_single = left;
  return g;
}

bool div_portable(Bytes a, Bytes b, MutableBytes dst, int n) {
  const DivGroups g = div_groups(a, b, dst, n);
  bool zero = false;
  int done = 0;
  const auto group = [&](int size) {
    zero = div_group_portable(a + 4 * done, b + 4 * done, dst + 4 * done, size) || zero;
    done += size;
  };
  if (g.head_single) group(1);
  if (g.head_pair) group(2);
  for (int k = 0; k < g.eights; ++k) group(8);
  for (int k = 0; k < g.fours; ++k) group(4);
  if (g.tail_pair) group(2);
  if (g.tail_single) group(1);
  return zero;
}

}  // namespace cofil::kernels::detail
