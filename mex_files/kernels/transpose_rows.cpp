// Chunked transposes of packed rows: ordinary stores for what fits in the
// data cache, non-temporal stores (then a store fence) for larger ones, and
// when an array transpose forces them.
#include "transpose_rows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "data_cache_size.h"

namespace cofil::kernels::detail {
namespace {

// Bytes read plus bytes written above which an array transpose may stream.
constexpr std::int64_t kStreamingFloor = 131072;

void transpose_rows(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d, std::ptrdiff_t d_stride1,
                    int width, int rows) {
  for (int i = 0; i < width; ++i) {
    const MutableBytes d_row = d + i * d_stride1;
    for (int j = 0; j < rows; ++j) store_bits(d_row + 4 * j, load_bits(s + j * s_stride1 + 4 * i));
  }
}

inline void stream_bits(MutableBytes p, std::uint32_t v) {
  int word;
  std::memcpy(&word, &v, sizeof word);
  _mm_stream_si32(reinterpret_cast<int*>(p), word);
}

// Two destination rows at a time, a last odd row alone.
void transpose_rows_streaming(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d,
                              std::ptrdiff_t d_stride1, int width, int rows) {
  int i = 0;
  for (; i + 2 <= width; i += 2) {
    const MutableBytes d0 = d + i * d_stride1;
    const MutableBytes d1 = d0 + d_stride1;
    for (int j = 0; j < rows; ++j) {
      const Bytes s_j = s + j * s_stride1 + 4 * i;
      stream_bits(d0 + 4 * j, load_bits(s_j));
      stream_bits(d1 + 4 * j, load_bits(s_j + 4));
    }
  }
  if (i < width) {
    const MutableBytes d0 = d + i * d_stride1;
    for (int j = 0; j < rows; ++j) stream_bits(d0 + 4 * j, load_bits(s + j * s_stride1 + 4 * i));
  }
  _mm_sfence();
}

}  // namespace

void transpose_rows_chunked(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d,
                            std::ptrdiff_t d_stride1, int width, int height, int force) {
  const int chunk = std::min(height, 64);
  const int streaming_chunk = width % 16 != 0 ? height : chunk;
  bool streaming = force != 0;
  if (!streaming && std::min(width, height) > 128) {
    int cache = 0;
    data_cache_size(&cache);
    streaming = cache != 0 && cache < 8 * static_cast<std::int64_t>(width) * height;
  }
  // Non-temporal 4-byte stores need 4-byte-aligned destinations.
  streaming = streaming && reinterpret_cast<std::uintptr_t>(d) % 4 == 0;
  const int step = streaming ? streaming_chunk : chunk;
  for (int done = 0; done < height; done += step) {
    const int rows = std::min(step, height - done);
    if (streaming) {
      transpose_rows_streaming(s, s_stride1, d, d_stride1, width, rows);
    } else {
      transpose_rows(s, s_stride1, d, d_stride1, width, rows);
    }
    s += rows * s_stride1;
    d += 4 * rows;
  }
}

int array_transpose_force(int width, int height, int count, int (*cache_size)(int*)) {
  if (width == height && width >= 3 && width <= 6) return 0;
  // Source and destination together beyond three quarters of the data cache:
  // write around it.
  const std::int64_t moved = 8 * static_cast<std::int64_t>(width) * height * count;
  if (moved <= kStreamingFloor) return 0;
  int cache = 0;
  cache_size(&cache);
  return cache != 0 && moved > cache - cache / 4;
}

}  // namespace cofil::kernels::detail
