// Products of single-precision matrices, vectors and arrays of them over
// byte strides. Element (k, r, c) of an operand lies at
// base + k*stride0 + r*stride1 + c*stride2. Every result element is the sum
// of its products in increasing inner index, each product and each sum
// rounded to single precision, so the result does not depend on the strides
// or the processor slot. Each operation returns a kernel status code and
// writes nothing when it refuses its arguments.
#pragma once

namespace cofil::kernels {

// D_k = A_k * B^T for k < count; D_k is a_height x b_height.
int mul_array_transposed_f32(const float* a, int a_stride0, int a_stride1, int a_stride2,
                             int a_width, int a_height, const float* b, int b_stride1,
                             int b_stride2, int b_width, int b_height, float* d, int d_stride0,
                             int d_stride1, int d_stride2, int count);

// d = A^T * v; d has a_width elements.
int mul_transposed_vector_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                              int a_height, const float* v, int v_stride, int v_length, float* d,
                              int d_stride);

// d_k = A^T * v_k for k < count.
int mul_transposed_vector_array_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                                    int a_height, const float* v, int v_stride0, int v_stride,
                                    int v_length, float* d, int d_stride0, int d_stride, int count);

// D = A^T * B; D is a_width x b_width.
int mul_transposed_matrix_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                              int a_height, const float* b, int b_stride1, int b_stride2,
                              int b_width, int b_height, float* d, int d_stride1, int d_stride2);

// D_k = A^T * B_k for k < count.
int mul_transposed_array_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                             int a_height, const float* b, int b_stride0, int b_stride1,
                             int b_stride2, int b_width, int b_height, float* d, int d_stride0,
                             int d_stride1, int d_stride2, int count);

// D = A * B^T; D is a_height x b_height.
int mul_matrix_transposed_f32(const float* a, int a_stride1, int a_stride2, int a_width,
                              int a_height, const float* b, int b_stride1, int b_stride2,
                              int b_width, int b_height, float* d, int d_stride1, int d_stride2);

// D = A * B; D is a_height x b_width.
int mul_matrix_f32(const float* a, int a_stride1, int a_stride2, int a_width, int a_height,
                   const float* b, int b_stride1, int b_stride2, int b_width, int b_height,
                   float* d, int d_stride1, int d_stride2);

}  // namespace cofil::kernels
