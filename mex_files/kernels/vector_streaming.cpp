// Streaming fills, copies and sums, and their thresholds: the fills and the
// copy stream only on "GenuineIntel" processors whose leaf-2 descriptors list
// a cache of at least 512 KiB, and only for sizes beyond it; the sum streams
// by size alone.
#include "vector_streaming.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "cache_descriptors.h"
#include "ordered_arith.h"

namespace cofil::kernels::detail {
namespace {

constexpr std::int64_t kHalfMiB = 524288;
// The sum streams beyond this many blocks of eight elements.
constexpr int kAddBlocks = 10922;
// The copy goes in blocks of this many bytes, each read ahead of its stores.
constexpr std::size_t kCopyBlock = 262144;
constexpr std::size_t kTouchStep = 128;

// Bytes before p reaches a 16-byte boundary, at most n.
std::int64_t head_bytes(const void* p, std::int64_t n) {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  return std::min<std::int64_t>(n, static_cast<std::int64_t>((16 - a % 16) % 16));
}

// The largest cache that the leaf-2 descriptors of a "GenuineIntel"
// processor list; 0 on other processors.
int listed_intel_cache(const CpuidSource& cpu) {
  return intel_highest_leaf(cpu) >= 2 ? leaf2_cache_bytes(cpu) : 0;
}

// Non-temporal stores of the 16-byte pattern v over bytes (a multiple of 16)
// from the 16-byte-aligned p.
void stream_pattern(MutableBytes p, std::size_t bytes, __m128i v) {
  for (std::size_t k = 0; k < bytes; k += 16) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(p + k), v);
  }
}

}  // namespace

bool zero_bytes_streams(const CpuidSource& cpu, const void* dst, int n) {
  if (n - head_bytes(dst, n) <= kHalfMiB) return false;
  const int cache = listed_intel_cache(cpu);
  return cache >= kHalfMiB && n >= cache;
}

bool copy_f32_streams(const CpuidSource& cpu, const void* dst, int n) {
  const std::int64_t bytes = 4 * static_cast<std::int64_t>(n);
  if (bytes - head_bytes(dst, bytes) < kHalfMiB) return false;
  const int cache = listed_intel_cache(cpu);
  return cache >= kHalfMiB && bytes >= cache / 2 / cores_sharing_cache(cpu);
}

bool set_f32_streams(const CpuidSource& cpu, int n) {
  if (n <= kHalfMiB / 2) return false;
  const int cache = listed_intel_cache(cpu);
  return cache >= kHalfMiB && 4 * static_cast<std::int64_t>(n) > cache;
}

bool add_f32_streams(const void* dst, int n) {
  // Elements that are not 4-byte aligned never reach a 16-byte boundary.
  if (reinterpret_cast<std::uintptr_t>(dst) % 4 != 0) return false;
  const std::int64_t head = head_bytes(dst, 4 * static_cast<std::int64_t>(n)) / 4;
  return (n - head) / 8 > kAddBlocks;
}

void zero_bytes_streaming(MutableBytes dst, int n) {
  const std::size_t head = static_cast<std::size_t>(head_bytes(dst, n));
  const std::size_t body = (static_cast<std::size_t>(n) - head) & ~std::size_t{15};
  std::memset(dst, 0, head);
  stream_pattern(dst + head, body, _mm_setzero_si128());
  std::memset(dst + head + body, 0, static_cast<std::size_t>(n) - head - body);
  _mm_sfence();
}

void copy_f32_streaming(Bytes src, MutableBytes dst, int n) {
  const std::size_t bytes = 4 * static_cast<std::size_t>(n);
  const std::size_t head = static_cast<std::size_t>(head_bytes(dst, bytes));
  const std::size_t body = (bytes - head) & ~std::size_t{15};
  std::memcpy(dst, src, head);
  for (std::size_t done = head; done < head + body; done += kCopyBlock) {
    const std::size_t block = std::min(kCopyBlock, head + body - done);
    // Reading ahead brings the block's source in before the stores start.
    const volatile unsigned char* ahead = src + done;
    for (std::size_t k = 0; k < block; k += kTouchStep) static_cast<void>(ahead[k]);
    for (std::size_t k = 0; k < block; k += 16) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + done + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + done + k)));
    }
  }
  std::memcpy(dst + head + body, src + head + body, bytes - head - body);
  _mm_sfence();
}

void set_f32_streaming(float value, MutableBytes dst, int n) {
  // The pattern repeated, so that any starting byte gives the 16 that follow.
  unsigned char repeated[20];
  for (int k = 0; k < 20; k += 4) std::memcpy(repeated + k, &value, 4);
  const std::size_t bytes = 4 * static_cast<std::size_t>(n);
  const std::size_t head = static_cast<std::size_t>(head_bytes(dst, bytes));
  const std::size_t body = (bytes - head) & ~std::size_t{15};
  // From the head on, every 16-byte piece starts at the same phase.
  const unsigned char* phase = repeated + head % 4;
  std::memcpy(dst, repeated, head);
  stream_pattern(dst + head, body, _mm_loadu_si128(reinterpret_cast<const __m128i*>(phase)));
  std::memcpy(dst + head + body, phase, bytes - head - body);
  _mm_sfence();
}

void add_f32_streaming(Bytes a, Bytes b, MutableBytes dst, int n) {
  const int head = static_cast<int>(head_bytes(dst, 4 * static_cast<std::int64_t>(n)) / 4);
  // a[i] is the left addend, as in the ordinary form.
  const auto add_one = [&](int i) {
    store_f32(dst + 4 * i, add_ordered(load_f32(a + 4 * i), load_f32(b + 4 * i)));
  };
  int i = 0;
  for (; i < head; ++i) add_one(i);
  for (; i + 8 <= n; i += 8) {
    const auto x = [&](Bytes p, int k) {
      return _mm_loadu_ps(reinterpret_cast<const float*>(p + 4 * (i + k)));
    };
    _mm_stream_ps(reinterpret_cast<float*>(dst + 4 * i), add_ordered(x(a, 0), x(b, 0)));
    _mm_stream_ps(reinterpret_cast<float*>(dst + 4 * i + 16), add_ordered(x(a, 4), x(b, 4)));
  }
  for (; i < n; ++i) add_one(i);
  _mm_sfence();
}

}  // namespace cofil::kernels::detail
