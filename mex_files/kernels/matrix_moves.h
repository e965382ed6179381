// Transposes, copies, transposed sums and transposed scaling of
// single-precision matrices over byte strides (addressing as in
// matrix_products.h). Transposes and copies move 32-bit patterns unchanged.
// Each operation returns a kernel status code and writes nothing when it
// refuses its arguments.
#pragma once

namespace cofil::kernels {

// D = S^T: D(i, j) = S(j, i); D is s_width rows x s_height columns.
int transpose_matrix_f32(const float* s, int s_stride1, int s_stride2, int s_width, int s_height,
                         float* d, int d_stride1, int d_stride2);

// D_k = S_k^T for k < count.
int transpose_matrix_array_f32(const float* s, int s_stride0, int s_stride1, int s_stride2,
                               int s_width, int s_height, float* d, int d_stride0, int d_stride1,
                               int d_stride2, int count);

// D_k(r, c) = S_k(r, c) for r < height, c < width, k < count. The stride0
// values are checked and used only when count >= 2.
int copy_matrix_array_f32(const float* s, int s_stride0, int s_stride1, int s_stride2, float* d,
                          int d_stride0, int d_stride1, int d_stride2, int width, int height,
                          int count);

// D(i, j) = A(j, i) + B(i, j) for i < height, j < width.
int add_transposed_f32(const float* a, int a_stride1, int a_stride2, const float* b, int b_stride1,
                       int b_stride2, float* d, int d_stride1, int d_stride2, int width,
                       int height);

// D(i, j) = S(j, i) * value for i < height, j < width.
int scale_transposed_f32(const float* s, int s_stride1, int s_stride2, float value, float* d,
                         int d_stride1, int d_stride2, int width, int height);

}  // namespace cofil::kernels
