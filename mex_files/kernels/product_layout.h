// Internal: every matrix product of the kernel set as one strided pattern,
// D(i, j) = sum over l of X(i, l) * Y(l, j), with X always the caller's A, and
// its implementations (portable reference and processor-specific variants).
#pragma once

#include <cstddef>

#include "strided_access.h"

namespace cofil::kernels::detail {

struct ProductLayout {
  Bytes x;
  std::ptrdiff_t x_row, x_inner;
  Bytes y;
  std::ptrdiff_t y_inner, y_col;
  MutableBytes d;
  std::ptrdiff_t d_row, d_col;
  int rows, cols, inner;
  // The straight-line square cases start each sum from its first product;
  // the loops start from +0. The two differ only for a sum of -0 products.
  bool from_first_product;
};

// Accumulates every element in increasing l, one rounding per product and sum.
void product_portable(const ProductLayout& p);

// AVX forms of the same sums (lanes never mix); false when the layout has no
// contiguous destination direction to vectorise, and nothing is written then.
bool product_avx(const ProductLayout& p);

// Runs the variant of the current processor slot.
void run_product(const ProductLayout& p);

}  // namespace cofil::kernels::detail
