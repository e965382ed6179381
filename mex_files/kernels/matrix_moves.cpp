// Transposes, the array copy, the transposed sum and the transposed scaling:
// argument checks in the fixed order, then element moves or one
// single-precision operation per element.
#include "matrix_moves.h"

#include "data_cache_size.h"
#include "kernel_status.h"
#include "ordered_arith.h"
#include "transpose_rows.h"
#include "transpose_squares.h"

namespace cofil::kernels {
namespace {

using detail::all_positive;
using detail::all_valid_strides;
using detail::Bytes;
using detail::bytes;
using detail::MutableBytes;

// D(i, j) = S(j, i) for i < s_width, j < s_height, element by element.
void transpose_elements(Bytes s, int s_stride1, int s_stride2, int s_width, int s_height,
                        MutableBytes d, int d_stride1, int d_stride2) {
  // Strides are in bytes. For a packed source 3 wide and 2 high (strides 12 and 4) and a packed
  // destination (8 and 4), i = 2, j = 0 reads byte 8 and writes byte 16.
  for (int i = 0; i < s_width; ++i) {
    for (int j = 0; j < s_height; ++j) {
      detail::store_bits(
          d + detail::offset(i, d_stride1) + detail::offset(j, d_stride2),
          detail::load_bits(s + detail::offset(j, s_stride1) + detail::offset(i, s_stride2)));
    }
  }
}

}  // namespace

// Width and height describe the source, so the destination has s_width rows of s_height elements.
// stride1 steps between rows, stride2 between the elements of a row.
int transpose_matrix_f32(const float* s, int s_stride1, int s_stride2, int s_width, int s_height,
                         float* d, int d_stride1, int d_stride2) {
  // The order of the checks decides the status when several arguments are bad: a null pointer with
  // a zero width gives KS_NULL_POINTER.
  if (!s || !d) return KS_NULL_POINTER;
  if (!all_positive({s_width, s_height})) return KS_BAD_SIZE;
  if (!all_valid_strides({s_stride1, s_stride2, d_stride1, d_stride2})) return KS_BAD_STRIDE;
  // True means the helper has done the whole transpose; on false the general paths below must
  // still do it.
  if (s_width == s_height && detail::transpose_small_square(s_width, bytes(s), s_stride1, s_stride2,
                                                            bytes(d), d_stride1, d_stride2)) {
    return KS_OK;
  }
  // The row routine receives row strides only, so it can serve only adjacent floats, 4 bytes apart
  // on both sides.
  if (s_stride2 == 4 && d_stride2 == 4) {
    detail::transpose_rows_chunked(bytes(s), s_stride1, bytes(d), d_stride1, s_width, s_height, 0);
  } else {
    transpose_elements(bytes(s), s_stride1, s_stride2, s_width, s_height, bytes(d), d_stride1,
                       d_stride2);
  }
  return KS_OK;
}

int transpose_matrix_array_f32(const float* s, int s_stride0, int s_stride1, int s_stride2,
                               int s_width, int s_height, float* d, int d_stride0, int d_stride1,
                               int d_stride2, int count) {
  if (!s || !d) return KS_NULL_POINTER;
  // The count is checked before the size, the reverse of copy_matrix_array_f32: with both bad,
  // this function returns KS_BAD_COUNT and the copy KS_BAD_SIZE.
  if (count < 1) return KS_BAD_COUNT;
  if (!all_positive({s_width, s_height})) return KS_BAD_SIZE;
  // Here the stride0 values must be valid even for a count of 1.
  if (!all_valid_strides({s_stride0, s_stride1, s_stride2, d_stride0, d_stride1, d_stride2})) {
    return KS_BAD_STRIDE;
  }
  Bytes s_k = bytes(s);
  MutableBytes d_k = bytes(d);
  const bool fast = s_stride2 == 4 && d_stride2 == 4;
  // Asked once for the whole array, hence the stride0 arguments: the loop below repeats no check.
  // A 4 x 4 array refused here goes on to the small-square branch.
  if (fast && s_width == 4 && s_height == 4 &&
      detail::square4_in_vectors(s_k, s_stride0, s_stride1, d_k, d_stride0, d_stride1)) {
    for (int k = 0; k < count; ++k, s_k += s_stride0, d_k += d_stride0) {
      detail::transpose_square4_vectors(s_k, d_k);
    }
  } else if (fast && s_width == s_height && s_width >= 3 && s_width <= 6) {
    for (int k = 0; k < count; ++k, s_k += s_stride0, d_k += d_stride0) {
      // The result is not tested, so the sizes let in by this branch must stay within those the
      // helper handles for packed elements.
      detail::transpose_small_square(s_width, s_k, s_stride1, 4, d_k, d_stride1, 4);
    }
  } else if (fast) {
    // Chosen once from the matrix size and the count, so every matrix of the array is written the
    // same way. The single transpose passes 0 instead.
    const int force = detail::array_transpose_force(s_width, s_height, count, data_cache_size);
    for (int k = 0; k < count; ++k, s_k += s_stride0, d_k += d_stride0) {
      detail::transpose_rows_chunked(s_k, s_stride1, d_k, d_stride1, s_width, s_height, force);
    }
  } else {
    for (int k = 0; k < count; ++k, s_k += s_stride0, d_k += d_stride0) {
      transpose_elements(s_k, s_stride1, s_stride2, s_width, s_height, d_k, d_stride1, d_stride2);
    }
  }
  return KS_OK;
}

int copy_matrix_array_f32(const float* s, int s_stride0, int s_stride1, int s_stride2, float* d,
                          int d_stride0, int d_stride1, int d_stride2, int width, int height,
                          int count) {
  if (!s || !d) return KS_NULL_POINTER;
  if (!all_positive({width, height})) return KS_BAD_SIZE;
  if (count < 1) return KS_BAD_COUNT;
  if (!all_valid_strides({s_stride1, s_stride2, d_stride1, d_stride2})) return KS_BAD_STRIDE;
  // A caller with a single matrix may leave any value in the stride0 arguments.
  if (count >= 2 && !all_valid_strides({s_stride0, d_stride0})) return KS_BAD_STRIDE;
  Bytes s_k = bytes(s);
  MutableBytes d_k = bytes(d);
  for (int k = 0; k < count; ++k) {
    for (int r = 0; r < height; ++r) {
      const Bytes s_row = s_k + detail::offset(r, s_stride1);
      const MutableBytes d_row = d_k + detail::offset(r, d_stride1);
      for (int c = 0; c < width; ++c) {
        // Elements move as bits, without arithmetic, and only width elements per row are written,
        // so gaps in the destination keep their contents.
        detail::store_bits(d_row + detail::offset(c, d_stride2),
                           detail::load_bits(s_row + detail::offset(c, s_stride2)));
      }
    }
    // With a count of 1 the stride0 values are never used.
    if (k + 1 < count) {
      s_k += s_stride0;
      d_k += d_stride0;
    }
  }
  return KS_OK;
}

// D(i, j) = A(j, i) + B(i, j). Width and height are those of B and D; for width 3 and height 2, A
// has 3 rows of 2 elements.
int add_transposed_f32(const float* a, int a_stride1, int a_stride2, const float* b, int b_stride1,
                       int b_stride2, float* d, int d_stride1, int d_stride2, int width,
                       int height) {
  if (!a || !b || !d) return KS_NULL_POINTER;
  if (!all_positive({width, height})) return KS_BAD_SIZE;
  if (!all_valid_strides({a_stride1, a_stride2, b_stride1, b_stride2, d_stride1, d_stride2})) {
    return KS_BAD_STRIDE;
  }
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      // The A element is the left addend, so two NaNs give A's.
      const float sum = detail::add_ordered(
          detail::load_f32(bytes(a) + detail::offset(j, a_stride1) + detail::offset(i, a_stride2)),
          detail::load_f32(bytes(b) + detail::offset(i, b_stride1) + detail::offset(j, b_stride2)));
      // Written before later elements of A are read, so d must not share storage with a: with
      // equal strides, D(0, 1) would replace A(0, 1) before i = 1, j = 0 reads it.
      detail::store_f32(bytes(d) + detail::offset(i, d_stride1) + detail::offset(j, d_stride2),
                        sum);
    }
  }
  return KS_OK;
}

// D(i, j) = S(j, i) * value, with width and height taken from D, unlike transpose_matrix_f32,
// which takes those of the source.
int scale_transposed_f32(const float* s, int s_stride1, int s_stride2, float value, float* d,
                         int d_stride1, int d_stride2, int width, int height) {
  if (!s || !d) return KS_NULL_POINTER;
  if (!all_positive({width, height})) return KS_BAD_SIZE;
  if (!all_valid_strides({s_stride1, s_stride2, d_stride1, d_stride2})) return KS_BAD_STRIDE;
  for (int i = 0; i < height; ++i) {
    // There is no shortcut for a value of 0 or 1: every element is multiplied, so an infinity in S
    // times 0 gives NaN rather than 0.
    for (int j = 0; j < width; ++j) {
      // The S element is the left factor, so two NaNs give S's.
      const float scaled = detail::mul_ordered(
          detail::load_f32(bytes(s) + detail::offset(j, s_stride1) + detail::offset(i, s_stride2)),
          value);
      detail::store_f32(bytes(d) + detail::offset(i, d_stride1) + detail::offset(j, d_stride2),
                        scaled);
    }
  }
  return KS_OK;
}

}  // namespace cofil::kernels
