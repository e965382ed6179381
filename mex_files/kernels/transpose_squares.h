// Internal: the straight-line transposes of the square sizes 3 to 6 that
// serve the common block sizes, and the 4 x 4 case in 16-byte moves.
#pragma once

#include "strided_access.h"

namespace cofil::kernels::detail {

// D = S^T for an n x n S at the given byte strides when n is 3 to 6 (true);
// false, with nothing written, for every other n.
bool transpose_small_square(int n, Bytes s, std::ptrdiff_t s_stride1, std::ptrdiff_t s_stride2,
                            MutableBytes d, std::ptrdiff_t d_stride1, std::ptrdiff_t d_stride2);

// Whether an array of 4 x 4 transposes moves each matrix in four 16-byte
// loads and stores: both bases and both matrix steps 16-byte aligned, both
// row steps 16 (each matrix 64 adjacent bytes).
bool square4_in_vectors(Bytes s, std::ptrdiff_t s_stride0, std::ptrdiff_t s_stride1, MutableBytes d,
                        std::ptrdiff_t d_stride0, std::ptrdiff_t d_stride1);

// D = S^T for one 4 x 4 matrix under the conditions above.
void transpose_square4_vectors(Bytes s, MutableBytes d);

}  // namespace cofil::kernels::detail
