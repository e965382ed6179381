// Internal: single-precision multiplies and adds whose first source operand
// is always the left operand of the call. On x86 an operation on two NaNs
// returns the first source's NaN, and the compiler may swap the operands of
// a plain * or + (GCC writes the packed intrinsics as vector arithmetic too),
// so the NaN a result carries would depend on the compiler and the slot.
// Spelling the instructions out fixes the order at no cost in the loops (the
// scalar intrinsics keep it too, but route every sum through zeroed upper
// lanes). The _avx forms are VEX-encoded, for AVX code, so that it never
// mixes in legacy SSE encodings.
#pragma once

#include <immintrin.h>

namespace cofil::kernels::detail {

// Legacy SSE encoding: the destination register is the first source.
inline float mul_ordered(float x, float y) {
  __asm__("mulss %1, %0" : "+x"(x) : "xm"(y));
  return x;
}

inline float add_ordered(float x, float y) {
  __asm__("addss %1, %0" : "+x"(x) : "xm"(y));
  return x;
}

// Packed legacy forms take registers only: their memory forms need 16-byte
// alignment.
inline __m128 mul_ordered(__m128 x, __m128 y) {
  __asm__("mulps %1, %0" : "+x"(x) : "x"(y));
  return x;
}

inline __m128 add_ordered(__m128 x, __m128 y) {
  __asm__("addps %1, %0" : "+x"(x) : "x"(y));
  return x;
}

// VEX encoding (AT&T order: second source, first source, destination).
__attribute__((target("avx"))) inline float mul_ordered_avx(float x, float y) {
  float r;
  __asm__("vmulss %2, %1, %0" : "=x"(r) : "x"(x), "xm"(y));
  return r;
}

__attribute__((target("avx"))) inline float add_ordered_avx(float x, float y) {
  float r;
  __asm__("vaddss %2, %1, %0" : "=x"(r) : "x"(x), "xm"(y));
  return r;
}

__attribute__((target("avx"))) inline __m128 mul_ordered_avx(__m128 x, __m128 y) {
  __m128 r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(x), "xm"(y));
  return r;
}

__attribute__((target("avx"))) inline __m128 add_ordered_avx(__m128 x, __m128 y) {
  __m128 r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(x), "xm"(y));
  return r;
}

__attribute__((target("avx"))) inline __m256 mul_ordered_avx(__m256 x, __m256 y) {
  __m256 r;
  __asm__("vmulps %2, %1, %0" : "=x"(r) : "x"(x), "xm"(y));
  return r;
}

__attribute__((target("avx"))) inline __m256 add_ordered_avx(__m256 x, __m256 y) {
  __m256 r;
  __asm__("vaddps %2, %1, %0" : "=x"(r) : "x"(x), "xm"(y));
  return r;
}

}  // namespace cofil::kernels::detail
