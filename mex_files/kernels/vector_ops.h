// Operations on arrays of adjacent 4-byte elements, and the 32-byte-aligned
// allocation that the callers take all their working buffers from.
#pragma once

#include <climits>

#include "processor_slot.h"

namespace cofil::kernels {

// The most bytes, and 4-byte words, that one block holds: the block and the
// 40 bytes kept to align it stay within the signed 32-bit range.
constexpr int kMaxBlockBytes = INT_MAX - 40;
constexpr int kMaxBlockWords = kMaxBlockBytes / 4;

// Blocks of at least n (alloc_bytes) or 4*n (alloc_words) bytes starting on a
// 32-byte boundary; null for a size of 0 or less, one above kMaxBlockBytes or
// kMaxBlockWords, or when memory runs out. Release them only with free_block.
void* alloc_bytes(int n);
void* alloc_words(int n);
void free_block(void* p);  // null is ignored

// The status of each: KS_NULL_POINTER for a null pointer, then KS_BAD_SIZE
// for a count of 0 or less; nothing is written then. div_f32 writes every
// element and warns with KS_DIVIDED_BY_ZERO when some divisor a[i] is zero
// (+inf, -inf or a quiet NaN by the sign of b[i]); it refines the reciprocal
// estimate, and gives the exact quotient wherever the estimate is 0 or Inf or
// the refined quotient Inf or NaN. dot_f32 sums in an order fixed by n and by
// the alignment of a and b.
int zero_bytes(void* dst, int n);                                // n bytes set to 0
int div_f32(const float* a, const float* b, float* dst, int n);  // dst = b / a
int mul_inplace_f32(const float* a, float* b, int n);            // b = b * a
int mul_f32(const float* a, const float* b, float* dst, int n);  // dst = a * b
int dot_f32(const float* a, const float* b, int n, float* result);
int set_f32(float value, float* dst, int n);                     // the 32-bit pattern of value
int add_f32(const float* a, const float* b, float* dst, int n);  // dst = a + b
int copy_f32(const float* src, float* dst, int n);               // bit for bit

// Large fills and copies, and large sums, write around the cache (the bytes
// written are the same); the fills and the copy decide from the processor's
// cache descriptors, read on every call. The same three with the descriptors
// of an injected processor:
int zero_bytes_using(const CpuidSource& cpu, void* dst, int n);
int set_f32_using(const CpuidSource& cpu, float value, float* dst, int n);
int copy_f32_using(const CpuidSource& cpu, const float* src, float* dst, int n);

}  // namespace cofil::kernels
