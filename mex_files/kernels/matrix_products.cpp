// The seven matrix products: argument checks in the fixed order (pointers,
// count, sizes, size rule, strides), then one strided product per matrix.
#include "matrix_products.h"

#include "kernel_status.h"
#include "product_layout.h"

namespace cofil::kernels {
namespace {

using detail::all_positive;
using detail::all_valid_strides;
using detail::bytes;
using detail::ProductLayout;

// Square calls (every dimension equal) of sizes 3 up to these start each sum
// from its first product, as straight-line code for them does; every other
// call starts from +0. The largest such size differs between the packed path
// (all element strides 4) and the general one for two of the products.
struct SquareSizes {
  int packed_max;
  int general_max;
};
// Both limits are 6, so square calls of size 3 to 6 start from the first product whether or not
// the strides are packed.
constexpr SquareSizes kUsualSquares{6, 6};
// A packed 4 x 4 call starts from its first product (4 <= 6), but the same call with any element
// stride other than 4 starts from +0 (4 > 3).
constexpr SquareSizes kArrayTransposedSquares{6, 3};
// Here the general path has the higher limit: a 6 x 6 call starts from +0 when packed and from its
// first product otherwise.
constexpr SquareSizes kTransposedMatrixSquares{5, 6};

// The choice shows only in the sign of a zero result under default rounding. If every product of a
// sum is -0, starting from the first product leaves -0, while +0 + -0 gives +0. Every other sum
// comes out the same either way.
bool from_first_product(SquareSizes sizes, bool packed, int s, std::initializer_list<int> dims) {
  for (int d : dims) {
    // One differing dimension is enough for the +0 start: a 3 x 3 matrix times one of 3 x 4 is not
    // square in this sense.
    if (d != s) return false;
  }
  // Sizes 1 and 2 also start from +0, even when all dimensions are equal.
  return s >= 3 && s <= (packed ? sizes.packed_max : sizes.general_max);
}

// X(i, l) = A(l, i) and Y(l, j) = B(l, j): D = A^T * B, a_width x b_width.
ProductLayout transposed_times(const float* a, int a_stride1, int a_stride2, int a_width,
                               int a_height, const float* b, int b_stride1, int b_stride2,
                               int b_width, float* d, int d_stride1, int d_stride2) {
  // Passing A's strides in swapped order transposes it without a copy: a step in i moves a_stride2
  // bytes, a step in l moves a_stride1. With strides 8 and 4, X(1, 2) lies at 1*4 + 2*8 = 20
  // bytes, which is A(2, 1) at 2*8 + 1*4.
  return ProductLayout{bytes(a),  a_stride2, a_stride1, bytes(b), b_stride1, b_stride2, bytes(d),
                       d_stride1, d_stride2, a_width,   b_width,  a_height,  false};
}

// X(i, l) = A(i, l) and Y(l, j) = B(j, l): D = A * B^T, a_height x b_height.
ProductLayout times_transposed(const float* a, int a_stride1, int a_stride2, int a_width,
                               int a_height, const float* b, int b_stride1, int b_stride2,
                               int b_height, float* d, int d_stride1, int d_stride2) {
  // B is the swapped operand here, so neighbouring results of a row read Y columns b_stride1 bytes
  // apart. The AVX code therefore gathers them into a panel when d_stride2 is 4, b_stride1 is not,
  // and a_width is at most 512.
  return ProductLayout{bytes(a),  a_stride1, a_stride2, bytes(b), b_stride2, b_stride1, bytes(d),
                       d_stride1, d_stride2, a_height,  b_height, a_width,   false};
}

// X(i, l) = A(l, i) and Y(l, 0) = v(l): d = A^T * v, a_width elements.
ProductLayout transposed_times_vector(const float* a, int a_stride1, int a_stride2, int a_width,
                                      int a_height, const float* v, int v_stride, float* d,
                                      int d_stride) {
  // The column strides of Y and D can be 0 because there is a single column, so j stays 0. The
  // elements of d run down the rows, which makes d_stride the row stride.
  return ProductLayout{bytes(a), a_stride2, a_stride1, bytes(v), v_stride, 0,    bytes(d),
                       d_stride, 0,         a_width,   1,        a_height, false};
}

// Moves the operands to the next matrix of an array. Steps are in bytes, and a step of 0 keeps an
// operand that all matrices share.
void advance(ProductLayout& p, std::ptrdiff_t x_step, std::ptrdiff_t y_step,
             std::ptrdiff_t d_step) {
  p.x += x_step;
  p.y += y_step;
  p.d += d_step;
}

}  // namespace

int mul_array_transposed_f32(const float* a, int a_stride0, int a_stride1, int a_stride2,
                             int a_width, int a_height, const float* b, int b_stride1,
                             int b_stride2, int b_width, int b_height, float* d, int d_stride0,
                             int d_stride1, int d_stride2, int count) {
  // When several arguments are bad, the earliest check decides the status: a null pointer together
  // with count 0 reports KS_NULL_POINTER. All checks come before the first write to d.
  if (!a || !b || !d) return KS_NULL_POINTER;
  if (count < 1) return KS_BAD_COUNT;
  if (!all_positive({a_width, a_height, b_width, b_height})) return KS_BAD_SIZE;
  if (a_width != b_width) return KS_SIZE_MISMATCH;
  // The stride0 values are checked even when count is 1, unlike in copy_matrix_array_f32.
  if (!all_valid_strides({a_stride0, a_stride1, a_stride2, b_stride1, b_stride2, d_stride0,
                          d_stride1, d_stride2})) {
    return KS_BAD_STRIDE;
  }
  // Only the strides between neighbouring elements of a row count here; padding between rows does
  // not make a call unpacked.
  const bool packed = a_stride2 == 4 && b_stride2 == 4 && d_stride2 == 4;
  ProductLayout p = times_transposed(a, a_stride1, a_stride2, a_width, a_height, b, b_stride1,
                                     b_stride2, b_height, d, d_stride1, d_stride2);
  // Sizes and strides are the same for every k, so the start is chosen once before the loop.
  p.from_first_product =
      from_first_product(kArrayTransposedSquares, packed, a_width, {a_height, b_width, b_height});
  for (int k = 0; k < count; ++k) {
    detail::run_product(p);
    advance(p, a_stride0, 0, d_stride0);
  }
  return KS_OK;
}

int mul_transposed_vector_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                              int a_height, const float* v, int v_stride, int v_length, float* d,
                              int d_stride) {
  if (!a || !v || !d) return KS_NULL_POINTER;
  if (!all_positive({a_width, a_height, v_length})) return KS_BAD_SIZE;
  // Each sum runs down a column of A, so v needs one element per row of A.
  if (a_height != v_length) return KS_SIZE_MISMATCH;
  if (!all_valid_strides({a_stride1, a_stride2, v_stride, d_stride})) return KS_BAD_STRIDE;
  const bool packed = a_stride2 == 4 && v_stride == 4 && d_stride == 4;
  ProductLayout p =
      transposed_times_vector(a, a_stride1, a_stride2, a_width, a_height, v, v_stride, d, d_stride);
  // The single result column is left out of the comparison; a square A of size 3 to 6 is enough.
  // Including the 1 would rule out every vector call.
  p.from_first_product = from_first_product(kUsualSquares, packed, a_width, {a_height, v_length});
  detail::run_product(p);
  return KS_OK;
}

int mul_transposed_vector_array_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                                    int a_height, const float* v, int v_stride0, int v_stride,
                                    int v_length, float* d, int d_stride0, int d_stride,
                                    int count) {
  if (!a || !v || !d) return KS_NULL_POINTER;
  if (count < 1) return KS_BAD_COUNT;
  if (!all_positive({a_width, a_height, v_length})) return KS_BAD_SIZE;
  if (a_height != v_length) return KS_SIZE_MISMATCH;
  if (!all_valid_strides({a_stride1, a_stride2, v_stride0, v_stride, d_stride0, d_stride})) {
    return KS_BAD_STRIDE;
  }
  const bool packed = a_stride2 == 4 && v_stride == 4 && d_stride == 4;
  ProductLayout p =
      transposed_times_vector(a, a_stride1, a_stride2, a_width, a_height, v, v_stride, d, d_stride);
  p.from_first_product = from_first_product(kUsualSquares, packed, a_width, {a_height, v_length});
  for (int k = 0; k < count; ++k) {
    detail::run_product(p);
    // A stays in place while v and d move on by their own stride0.
    advance(p, 0, v_stride0, d_stride0);
  }
  return KS_OK;
}

int mul_transposed_matrix_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                              int a_height, const float* b, int b_stride1, int b_stride2,
                              int b_width, int b_height, float* d, int d_stride1, int d_stride2) {
  if (!a || !b || !d) return KS_NULL_POINTER;
  if (!all_positive({a_width, a_height, b_width, b_height})) return KS_BAD_SIZE;
  if (a_height != b_height) return KS_SIZE_MISMATCH;
  if (!all_valid_strides({a_stride1, a_stride2, b_stride1, b_stride2, d_stride1, d_stride2})) {
    return KS_BAD_STRIDE;
  }
  const bool packed = a_stride2 == 4 && b_stride2 == 4 && d_stride2 == 4;
  ProductLayout p = transposed_times(a, a_stride1, a_stride2, a_width, a_height, b, b_stride1,
                                     b_stride2, b_width, d, d_stride1, d_stride2);
  // This single product has its own limits, while mul_transposed_array_f32 uses kUsualSquares. A
  // packed 6 x 6 call starts from +0 here but from its first product there, even with count 1.
  p.from_first_product =
      from_first_product(kTransposedMatrixSquares, packed, a_width, {a_height, b_width, b_height});
  detail::run_product(p);
  return KS_OK;
}

int mul_transposed_array_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                             int a_height, const float* b, int b_stride0, int b_stride1,
                             int b_stride2, int b_width, int b_height, float* d, int d_stride0,
                             int d_stride1, int d_stride2, int count) {
  if (!a || !b || !d) return KS_NULL_POINTER;
  if (count < 1) return KS_BAD_COUNT;
  if (!all_positive({a_width, a_height, b_width, b_height})) return KS_BAD_SIZE;
  if (a_height != b_height) return KS_SIZE_MISMATCH;
  if (!all_valid_strides({a_stride1, a_stride2, b_stride0, b_stride1, b_stride2, d_stride0,
                          d_stride1, d_stride2})) {
    return KS_BAD_STRIDE;
  }
  const bool packed = a_stride2 == 4 && b_stride2 == 4 && d_stride2 == 4;
  ProductLayout p = transposed_times(a, a_stride1, a_stride2, a_width, a_height, b, b_stride1,
                                     b_stride2, b_width, d, d_stride1, d_stride2);
  p.from_first_product =
      from_first_product(kUsualSquares, packed, a_width, {a_height, b_width, b_height});
  for (int k = 0; k < count; ++k) {
    detail::run_product(p);
    advance(p, 0, b_stride0, d_stride0);
  }
  return KS_OK;
}

int mul_matrix_transposed_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                              int a_height, const float* b, int b_stride1, int b_stride2,
                              int b_width, int b_height, float* d, int d_stride1, int d_stride2) {
  if (!a || !b || !d) return KS_NULL_POINTER;
  if (!all_positive({a_width, a_height, b_width, b_height})) return KS_BAD_SIZE;
  // The inner index runs along the rows of both matrices, so the widths must agree; the heights
  // are free and become the size of D.
  if (a_width != b_width) return KS_SIZE_MISMATCH;
  if (!all_valid_strides({a_stride1, a_stride2, b_stride1, b_stride2, d_stride1, d_stride2})) {
    return KS_BAD_STRIDE;
  }
  const bool packed = a_stride2 == 4 && b_stride2 == 4 && d_stride2 == 4;
  ProductLayout p = times_transposed(a, a_stride1, a_stride2, a_width, a_height, b, b_stride1,
                                     b_stride2, b_height, d, d_stride1, d_stride2);
  p.from_first_product =
      from_first_product(kUsualSquares, packed, a_width, {a_height, b_width, b_height});
  detail::run_product(p);
  return KS_OK;
}

int mul_matrix_f32(const float* a, int a_stride1, int a_stride2, int a_width, int a_height,
                   const float* b, int b_stride1, int b_stride2, int b_width, int b_height,
                   float* d, int d_stride1, int d_stride2) {
  if (!a || !b || !d) return KS_NULL_POINTER;
  if (!all_positive({a_width, a_height, b_width, b_height})) return KS_BAD_SIZE;
  // A 2 x 3 matrix (height x width) times a 3 x 4 one passes, as a_width and b_height are both 3,
  // and gives a 2 x 4 result with three products per element.
  if (a_width != b_height) return KS_SIZE_MISMATCH;
  if (!all_valid_strides({a_stride1, a_stride2, b_stride1, b_stride2, d_stride1, d_stride2})) {
    return KS_BAD_STRIDE;
  }
  const bool packed = a_stride2 == 4 && b_stride2 == 4 && d_stride2 == 4;
  // X = A, Y = B: D(i, j) = sum of A(i, l) * B(l, j), a_height x b_width.
  ProductLayout p{bytes(a),  a_stride1, a_stride2, bytes(b), b_stride1, b_stride2, bytes(d),
                  d_stride1, d_stride2, a_height,  b_width,  a_width,   false};
  p.from_first_product =
      from_first_product(kUsualSquares, packed, a_width, {a_height, b_width, b_height});
  detail::run_product(p);
  return KS_OK;
}

}  // namespace cofil::kernels
