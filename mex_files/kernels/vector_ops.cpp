// The vector operations (checks: pointers, then the count) and the
// 32-byte-aligned allocation.
#include "vector_ops.h"

#include <xmmintrin.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kernel_status.h"
#include "ordered_arith.h"
#include "processor_slot.h"
#include "vector_streaming.h"
#include "vector_variants.h"

namespace cofil::kernels {
namespace {

using detail::Bytes;
using detail::bytes;
using detail::load_f32;
using detail::MutableBytes;
using detail::store_f32;

// n usable bytes from a 32-byte boundary; the heap's own address is kept in
// the 8 bytes just before the block.
void* aligned_malloc(int n) {
  if (n <= 0 || n > kMaxBlockBytes) return nullptr;
  unsigned char* raw = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(n) + 40));
  if (!raw) return nullptr;
  // Adding 39 (8 + 31) and clearing the low five bits gives the first 32-byte boundary at least 8
  // bytes past raw. For raw = 0x1010 the sum 0x1037 rounds down to 0x1020, 16 bytes in; the
  // largest distance is 39, which the 40 extra bytes cover.
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(raw) + 39) & ~std::uintptr_t{31};
  unsigned char* block = raw + (start - reinterpret_cast<std::uintptr_t>(raw));
  std::memcpy(block - 8, &raw, sizeof raw);
  return block;
}

void aligned_free(void* p) {
  if (!p) return;
  void* raw;
  // Whatever lies in the 8 bytes before p is taken as the heap address, so p must be exactly a
  // pointer that aligned_malloc returned, and those bytes must not have been overwritten.
  std::memcpy(&raw, static_cast<unsigned char*>(p) - 8, sizeof raw);
  std::free(raw);
}

// dst[i] = x[i] * y[i] or x[i] + y[i], x[i] the first source (so two NaNs
// give x's), four elements at a time. dst may be x itself.
template <bool kMultiply>
void elementwise(Bytes x, Bytes y, MutableBytes dst, int n) {
  int i = 0;
  // Both sources of a group are loaded before its store, so dst may coincide exactly with x or y;
  // a dst a few elements ahead of a source would feed results back in as input. For n = 7, one
  // group covers 0 to 3 and the loop below covers 4 to 6.
  for (; i + 4 <= n; i += 4) {
    const __m128 u = _mm_loadu_ps(reinterpret_cast<const float*>(x + 4 * i));
    const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(y + 4 * i));
    _mm_storeu_ps(reinterpret_cast<float*>(dst + 4 * i),
                  kMultiply ? detail::mul_ordered(u, v) : detail::add_ordered(u, v));
  }
  for (; i < n; ++i) {
    const float u = load_f32(x + 4 * i);
    const float v = load_f32(y + 4 * i);
    store_f32(dst + 4 * i, kMultiply ? detail::mul_ordered(u, v) : detail::add_ordered(u, v));
  }
}

bool sse41_slot() {
  const int slot = processor_slot();
  // The AVX slot shares the SSE4.1 forms of the dot product and the division; any other slot takes
  // the portable ones.
  return slot == SLOT_SSE41 || slot == SLOT_AVX;
}

}  // namespace

void* alloc_bytes(int n) { return aligned_malloc(n); }

void* alloc_words(int n) {
  // Tested before the multiplication, so 4 * n cannot overflow: the largest n, 536870901, gives
  // 2147483604 bytes, still within kMaxBlockBytes.
  if (n <= 0 || n > kMaxBlockWords) return nullptr;
  return aligned_malloc(4 * n);
}

void free_block(void* p) { aligned_free(p); }

int zero_bytes(void* dst, int n) { return zero_bytes_using(hardware_cpuid(), dst, n); }

int zero_bytes_using(const CpuidSource& cpu, void* dst, int n) {
  if (!dst) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  if (detail::zero_bytes_streams(cpu, dst, n)) {
    detail::zero_bytes_streaming(static_cast<MutableBytes>(dst), n);
  } else {
    std::memset(dst, 0, static_cast<std::size_t>(n));
  }
  return KS_OK;
}

int div_f32(const float* a, const float* b, float* dst, int n) {
  if (!a || !b || !dst) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  // The flag only reports a zero divisor, after all elements are written. In div_portable a zero
  // also switches the rest of its group from the refined to the plain quotient, so it can change
  // the last bits of its neighbours.
  const bool zero = sse41_slot() ? detail::div_sse41(bytes(a), bytes(b), bytes(dst), n)
                                 : detail::div_portable(bytes(a), bytes(b), bytes(dst), n);
  return zero ? KS_DIVIDED_BY_ZERO : KS_OK;
}

int mul_inplace_f32(const float* a, float* b, int n) {
  if (!a || !b) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  // b goes first because it is the left factor: where both elements are NaN, the one from b is
  // kept, whereas mul_f32 keeps the one from a.
  elementwise<true>(bytes(b), bytes(a), bytes(b), n);
  return KS_OK;
}

int mul_f32(const float* a, const float* b, float* dst, int n) {
  if (!a || !b || !dst) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  elementwise<true>(bytes(a), bytes(b), bytes(dst), n);
  return KS_OK;
}

int dot_f32(const float* a, const float* b, int n, float* result) {
  if (!a || !b || !result) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  const float sum = sse41_slot() ? detail::dot_sse41(bytes(a), bytes(b), n)
                                 : detail::dot_portable(bytes(a), bytes(b), n);
  // The sum is complete before this store, so result may point into a or b.
  store_f32(bytes(result), sum);
  return KS_OK;
}

int set_f32(float value, float* dst, int n) {
  return set_f32_using(hardware_cpuid(), value, dst, n);
}

int set_f32_using(const CpuidSource& cpu, float value, float* dst, int n) {
  if (!dst) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  if (detail::set_f32_streams(cpu, n)) {
    detail::set_f32_streaming(value, bytes(dst), n);
  } else {
    for (int i = 0; i < n; ++i) store_f32(bytes(dst) + 4 * i, value);
  }
  return KS_OK;
}

int add_f32(const float* a, const float* b, float* dst, int n) {
  if (!a || !b || !dst) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  // Unlike the fills and the copy, this choice depends on dst and n alone, with no processor
  // descriptors passed in.
  if (detail::add_f32_streams(dst, n)) {
    detail::add_f32_streaming(bytes(a), bytes(b), bytes(dst), n);
  } else {
    elementwise<false>(bytes(a), bytes(b), bytes(dst), n);
  }
  return KS_OK;
}

int copy_f32(const float* src, float* dst, int n) {
  return copy_f32_using(hardware_cpuid(), src, dst, n);
}

int copy_f32_using(const CpuidSource& cpu, const float* src, float* dst, int n) {
  if (!src || !dst) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  if (detail::copy_f32_streams(cpu, dst, n)) {
    detail::copy_f32_streaming(bytes(src), bytes(dst), n);
  } else {
    // Widening n before multiplying matters where std::size_t has 64 bits: 600000000 elements are
    // 2400000000 bytes, more than an int holds. memcpy also requires that src and dst do not
    // overlap.
    std::memcpy(dst, src, 4 * static_cast<std::size_t>(n));
  }
  return KS_OK;
}

}  // namespace cofil::kernels
