// AVX forms of the matrix products. Eight (or four) result elements of one
// destination row, or of one destination column, are formed together as
// lanes; lane q accumulates its own sum in increasing l with separate
// multiplies and adds, so every lane equals the scalar sum of the reference.
// X (the A element) is always the first source of a multiply and the running
// sum the first source of an add, as in the reference, so NaNs agree too.
#include <immintrin.h>

#include "ordered_arith.h"
#include "product_layout.h"

#define COFIL_AVX __attribute__((target("avx")))

namespace cofil::kernels::detail {
namespace {

// Floats of a stack panel holding some columns of Y side by side, for
// products whose result columns are not adjacent in Y (A * B^T).
constexpr int kPanelFloats = 4096;

COFIL_AVX inline __m256 start8(__m256 first_product, bool from_first) {
  return from_first ? first_product : add_ordered_avx(_mm256_setzero_ps(), first_product);
}

COFIL_AVX inline __m128 start4(__m128 first_product, bool from_first) {
  return from_first ? first_product : add_ordered_avx(_mm_setzero_ps(), first_product);
}

COFIL_AVX inline float start1(float first_product, bool from_first) {
  return from_first ? first_product : add_ordered_avx(0.0f, first_product);
}

// 8*Q adjacent results of one row: x walks the row of X, y the adjacent
// elements of Y row l (y + l*y_inner), dst the adjacent results.
template <int Q>
COFIL_AVX void row_lanes8(Bytes x, std::ptrdiff_t x_inner, Bytes y, std::ptrdiff_t y_inner,
                          MutableBytes dst, int inner, bool from_first) {
  __m256 acc[Q];
  __m256 a = _mm256_set1_ps(load_f32(x));
  for (int q = 0; q < Q; ++q) {
    const __m256 b = _mm256_loadu_ps(reinterpret_cast<const float*>(y + 32 * q));
    acc[q] = start8(mul_ordered_avx(a, b), from_first);
  }
  for (int l = 1; l < inner; ++l) {
    a = _mm256_set1_ps(load_f32(x + l * x_inner));
    const Bytes y_l = y + l * y_inner;
    for (int q = 0; q < Q; ++q) {
      const __m256 b = _mm256_loadu_ps(reinterpret_cast<const float*>(y_l + 32 * q));
      acc[q] = add_ordered_avx(acc[q], mul_ordered_avx(a, b));
    }
  }
  for (int q = 0; q < Q; ++q) _mm256_storeu_ps(reinterpret_cast<float*>(dst + 32 * q), acc[q]);
}

COFIL_AVX void row_lanes4(Bytes x, std::ptrdiff_t x_inner, Bytes y, std::ptrdiff_t y_inner,
                          MutableBytes dst, int inner, bool from_first) {
  __m128 a = _mm_set1_ps(load_f32(x));
  __m128 acc =
      start4(mul_ordered_avx(a, _mm_loadu_ps(reinterpret_cast<const float*>(y))), from_first);
  for (int l = 1; l < inner; ++l) {
    a = _mm_set1_ps(load_f32(x + l * x_inner));
    const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(y + l * y_inner));
    acc = add_ordered_avx(acc, mul_ordered_avx(a, b));
  }
  _mm_storeu_ps(reinterpret_cast<float*>(dst), acc);
}

COFIL_AVX float scalar_sum(Bytes x, std::ptrdiff_t x_inner, Bytes y, std::ptrdiff_t y_inner,
                           int inner, bool from_first) {
  float s = start1(mul_ordered_avx(load_f32(x), load_f32(y)), from_first);
  for (int l = 1; l < inner; ++l) {
    s = add_ordered_avx(s, mul_ordered_avx(load_f32(x + l * x_inner), load_f32(y + l * y_inner)));
  }
  return s;
}

// Results of one row whose Y elements are adjacent (y_col = 4): columns
// [j, cols) of the row at x, Y starting at y, results from dst.
COFIL_AVX void row_adjacent(Bytes x, std::ptrdiff_t x_inner, Bytes y, std::ptrdiff_t y_inner,
                            MutableBytes dst, int cols, int inner, bool from_first) {
  int j = 0;
  for (; j + 32 <= cols; j += 32) {
    row_lanes8<4>(x, x_inner, y + 4 * j, y_inner, dst + 4 * j, inner, from_first);
  }
  for (; j + 8 <= cols; j += 8) {
    row_lanes8<1>(x, x_inner, y + 4 * j, y_inner, dst + 4 * j, inner, from_first);
  }
  if (j + 4 <= cols) {
    row_lanes4(x, x_inner, y + 4 * j, y_inner, dst + 4 * j, inner, from_first);
    j += 4;
  }
  for (; j < cols; ++j) {
    store_f32(dst + 4 * j, scalar_sum(x, x_inner, y + 4 * j, y_inner, inner, from_first));
  }
}

// Y columns adjacent and destination rows contiguous (A * B, A^T * B).
COFIL_AVX void product_adjacent_columns(const ProductLayout& p) {
  for (int i = 0; i < p.rows; ++i) {
    row_adjacent(p.x + i * p.x_row, p.x_inner, p.y, p.y_inner, p.d + i * p.d_row, p.cols, p.inner,
                 p.from_first_product);
  }
}

// Destination rows contiguous, Y columns apart (A * B^T): Y columns are
// copied, a band at a time, into a panel where they stand side by side; a
// last narrow band is padded with zeros and only its real lanes are stored.
COFIL_AVX void product_panel(const ProductLayout& p) {
  alignas(32) float panel[kPanelFloats];
  const int band = p.inner <= kPanelFloats / 32 ? 32 : 8;
  const std::ptrdiff_t panel_row = 4 * band;
  const Bytes panel_bytes = reinterpret_cast<Bytes>(panel);
  for (int j0 = 0; j0 < p.cols; j0 += band) {
    const int width = p.cols - j0 < band ? p.cols - j0 : band;
    const int lanes = (width + 7) / 8 * 8;
    for (int l = 0; l < p.inner; ++l) {
      for (int c = 0; c < lanes; ++c) {
        panel[l * band + c] = c < width ? load_f32(p.y + l * p.y_inner + (j0 + c) * p.y_col) : 0.0f;
      }
    }
    for (int i = 0; i < p.rows; ++i) {
      const Bytes x = p.x + i * p.x_row;
      const MutableBytes dst = p.d + i * p.d_row + 4 * j0;
      if (width == 32) {
        row_lanes8<4>(x, p.x_inner, panel_bytes, panel_row, dst, p.inner, p.from_first_product);
        continue;
      }
      int c = 0;
      for (; c + 8 <= width; c += 8) {
        row_lanes8<1>(x, p.x_inner, panel_bytes + 4 * c, panel_row, dst + 4 * c, p.inner,
                      p.from_first_product);
      }
      if (c < width) {
        alignas(32) float last[8];
        row_lanes8<1>(x, p.x_inner, panel_bytes + 4 * c, panel_row,
                      reinterpret_cast<MutableBytes>(last), p.inner, p.from_first_product);
        for (int q = 0; c + q < width; ++q) store_f32(dst + 4 * (c + q), last[q]);
      }
    }
  }
}

// 8*Q adjacent results of one column (X rows adjacent, x_row = 4, d_row = 4).
template <int Q>
COFIL_AVX void column_lanes8(Bytes x, std::ptrdiff_t x_inner, Bytes y, std::ptrdiff_t y_inner,
                             MutableBytes dst, int inner, bool from_first) {
  __m256 acc[Q];
  __m256 b = _mm256_set1_ps(load_f32(y));
  for (int q = 0; q < Q; ++q) {
    const __m256 a = _mm256_loadu_ps(reinterpret_cast<const float*>(x + 32 * q));
    acc[q] = start8(mul_ordered_avx(a, b), from_first);
  }
  for (int l = 1; l < inner; ++l) {
    b = _mm256_set1_ps(load_f32(y + l * y_inner));
    const Bytes x_l = x + l * x_inner;
    for (int q = 0; q < Q; ++q) {
      const __m256 a = _mm256_loadu_ps(reinterpret_cast<const float*>(x_l + 32 * q));
      acc[q] = add_ordered_avx(acc[q], mul_ordered_avx(a, b));
    }
  }
  for (int q = 0; q < Q; ++q) _mm256_storeu_ps(reinterpret_cast<float*>(dst + 32 * q), acc[q]);
}

COFIL_AVX void column_lanes4(Bytes x, std::ptrdiff_t x_inner, Bytes y, std::ptrdiff_t y_inner,
                             MutableBytes dst, int inner, bool from_first) {
  __m128 b = _mm_set1_ps(load_f32(y));
  __m128 acc =
      start4(mul_ordered_avx(_mm_loadu_ps(reinterpret_cast<const float*>(x)), b), from_first);
  for (int l = 1; l < inner; ++l) {
    b = _mm_set1_ps(load_f32(y + l * y_inner));
    const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(x + l * x_inner));
    acc = add_ordered_avx(acc, mul_ordered_avx(a, b));
  }
  _mm_storeu_ps(reinterpret_cast<float*>(dst), acc);
}

// X rows adjacent and destination columns contiguous (A^T * v).
COFIL_AVX void product_adjacent_rows(const ProductLayout& p) {
  for (int j = 0; j < p.cols; ++j) {
    const Bytes y = p.y + j * p.y_col;
    const MutableBytes dst = p.d + j * p.d_col;
    int i = 0;
    for (; i + 32 <= p.rows; i += 32) {
      column_lanes8<4>(p.x + 4 * i, p.x_inner, y, p.y_inner, dst + 4 * i, p.inner,
                       p.from_first_product);
    }
    for (; i + 8 <= p.rows; i += 8) {
      column_lanes8<1>(p.x + 4 * i, p.x_inner, y, p.y_inner, dst + 4 * i, p.inner,
                       p.from_first_product);
    }
    if (i + 4 <= p.rows) {
      column_lanes4(p.x + 4 * i, p.x_inner, y, p.y_inner, dst + 4 * i, p.inner,
                    p.from_first_product);
      i += 4;
    }
    for (; i < p.rows; ++i) {
      store_f32(dst + 4 * i,
                scalar_sum(p.x + 4 * i, p.x_inner, y, p.y_inner, p.inner, p.from_first_product));
    }
  }
}

}  // namespace

bool product_avx(const ProductLayout& p) {
  if (p.cols == 1 && p.x_row == 4 && p.d_row == 4) {
    product_adjacent_rows(p);
  } else if (p.d_col == 4 && p.y_col == 4) {
    product_adjacent_columns(p);
  } else if (p.d_col == 4 && p.inner <= kPanelFloats / 8) {
    product_panel(p);
  } else {
    return false;
  }
  return true;
}

}  // namespace cofil::kernels::detail
