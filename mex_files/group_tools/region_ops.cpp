// Region transpose and copy of the block matcher's slice and block buffers,
// clearing, and the in-place difference of its block distances.
#include "region_ops.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "data_cache_size.h"
#include "kernel_status.h"
#include "transpose_rows.h"
#include "vector_ops.h"

namespace cofil::group_tools {
namespace {

using kernels::KS_BAD_SIZE;
using kernels::KS_NULL_POINTER;
using kernels::KS_OK;

// Regions up to this size on their shorter side always fit the cache.
constexpr int kSmallRegion = 256;
// Above this many bytes a region copy writes around the cache.
constexpr std::int64_t kStreamingCopy = 1048576;

inline __m128i load16(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Aligns the destination with one overlapping 16-byte piece, moves 64-byte
// blocks, then the tail in 8-, 4-, 2- and 1-byte pieces. All loads are
// unaligned loads, which move the same bytes as the aligned forms.
void copy_row_bytes(const unsigned char* src, unsigned char* dst, int count, bool streaming) {
  if (count >= 64) {
    const int misalign = static_cast<int>(reinterpret_cast<std::uintptr_t>(dst) % 16);
    if (misalign != 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), load16(src));
      src += 16 - misalign;
      dst += 16 - misalign;
      count -= 16 - misalign;
    }
    if (count >= 64) {
      for (; count >= 64; count -= 64, src += 64, dst += 64) {
        for (int piece = 0; piece < 64; piece += 16) {
          __m128i* to = reinterpret_cast<__m128i*>(dst + piece);
          if (streaming) {
            _mm_stream_si128(to, load16(src + piece));
          } else {
            _mm_store_si128(to, load16(src + piece));
          }
        }
      }
      if (streaming) _mm_sfence();
    }
  }
  for (; count >= 8; count -= 8, src += 8, dst += 8) std::memcpy(dst, src, 8);
  for (int piece : {4, 2, 1}) {
    if (count >= piece) {
      std::memcpy(dst, src, piece);
      src += piece;
      dst += piece;
      count -= piece;
    }
  }
}

}  // namespace

int transpose_region_f32(const float* src, int src_step, float* dst, int dst_step,
                         RegionSize size) {
  if (!src || !dst) return KS_NULL_POINTER;
  if (size.width <= 0 || size.height <= 0) return KS_BAD_SIZE;
  bool streaming = false;
  if (std::min(size.width, size.height) > kSmallRegion) {
    int cache = 0;
    kernels::data_cache_size(&cache);
    const std::int64_t moved = 8 * static_cast<std::int64_t>(size.width) * size.height;
    streaming = cache != 0 && moved >= cache - cache / 16;
  }
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  auto* d = reinterpret_cast<unsigned char*>(dst);
  if (streaming) {
    // A forced streaming pass takes all rows at once unless the width is a
    // multiple of 16, and then goes in chunks of 64 rows.
    kernels::detail::transpose_rows_chunked(s, src_step, d, dst_step, size.width, size.height, 1);
    return KS_OK;
  }
  // Chunks of at most 64 rows, which the chunked transpose never streams.
  for (int done = 0; done < size.height; done += 64) {
    const int rows = std::min(64, size.height - done);
    kernels::detail::transpose_rows_chunked(s + static_cast<std::ptrdiff_t>(done) * src_step,
                                            src_step, d + 4 * static_cast<std::ptrdiff_t>(done),
                                            dst_step, size.width, rows, 0);
  }
  return KS_OK;
}

int copy_region_f32(const float* src, int src_step, float* dst, int dst_step, RegionSize size) {
  if (!src || !dst) return KS_NULL_POINTER;
  if (size.width <= 0 || size.height <= 0) return KS_BAD_SIZE;
  const int row_bytes = 4 * size.width;
  const std::int64_t total = static_cast<std::int64_t>(row_bytes) * size.height;
  const bool streaming = total > kStreamingCopy;
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  auto* d = reinterpret_cast<unsigned char*>(dst);
  if (src_step == row_bytes && dst_step == row_bytes) {
    copy_row_bytes(s, d, static_cast<int>(total), streaming);
    return KS_OK;
  }
  for (int r = 0; r < size.height; ++r) {
    copy_row_bytes(s, d, row_bytes, streaming);
    s += src_step;
    d += dst_step;
  }
  return KS_OK;
}

int zero_f32(float* dst, int n) {
  if (!dst) return KS_NULL_POINTER;
  // Byte counts are 32-bit; a larger array is refused like an empty one.
  if (n <= 0 || n > INT_MAX / 4) return KS_BAD_SIZE;
  return kernels::zero_bytes(dst, 4 * n);
}

int sub_inplace_f32(const float* a, float* b, int n) {
  if (!a || !b) return KS_NULL_POINTER;
  if (n <= 0) return KS_BAD_SIZE;
  int i = 0;
  if (n >= 11) {
    // Single elements until b is 16-byte aligned (at most three: a float is
    // always 4-byte aligned), then eight at a time as two 4-lane differences.
    for (; reinterpret_cast<std::uintptr_t>(b + i) % 16 != 0; ++i) b[i] = b[i] - a[i];
    for (; i + 8 <= n; i += 8) {
      for (int half = i; half < i + 8; half += 4) {
        _mm_store_ps(b + half, _mm_sub_ps(_mm_load_ps(b + half), _mm_loadu_ps(a + half)));
      }
    }
  }
  for (; i < n; ++i) b[i] = b[i] - a[i];
  return KS_OK;
}

}  // namespace cofil::group_tools
