// Chunked transposes of packed rows: ordinary stores for what fits in the
// data cache (4 x 4 tiles where the alignment allows, else row by row with
// 16-byte stores where the destination allows), non-temporal stores (then a
// store fence) for larger ones, and when an array transpose forces them.
#include "transpose_rows.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

namespace cofil::kernels::detail {
namespace {

// Bytes read plus bytes written above which an array transpose may stream.
constexpr std::int64_t kStreamingFloor = 131072;

std::uintptr_t address(Bytes p) { return reinterpret_cast<std::uintptr_t>(p); }

void move_element(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d, std::ptrdiff_t d_stride1,
                  int i, int j) {
  store_bits(d + i * d_stride1 + 4 * j, load_bits(s + j * s_stride1 + 4 * i));
}

// Four source rows of four floats each, read 8-byte aligned, written as four
// 16-byte-aligned destination rows; the columns and rows beyond the last
// whole tile one element at a time.
void transpose_tiles(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d, std::ptrdiff_t d_stride1,
                     int width, int rows) {
  const int whole_width = width & ~3;
  const int whole_rows = rows & ~3;
  for (int i = 0; i < whole_width; i += 4) {
    const MutableBytes d0 = d + i * d_stride1;
    for (int j = 0; j < whole_rows; j += 4) {
      const Bytes s0 = s + j * s_stride1 + 4 * i;
      __m128 r0 = _mm_loadu_ps(reinterpret_cast<const float*>(s0));
      __m128 r1 = _mm_loadu_ps(reinterpret_cast<const float*>(s0 + s_stride1));
      __m128 r2 = _mm_loadu_ps(reinterpret_cast<const float*>(s0 + 2 * s_stride1));
      __m128 r3 = _mm_loadu_ps(reinterpret_cast<const float*>(s0 + 3 * s_stride1));
      _MM_TRANSPOSE4_PS(r0, r1, r2, r3);  // shuffles only: every bit pattern kept
      _mm_store_ps(reinterpret_cast<float*>(d0 + 4 * j), r0);
      _mm_store_ps(reinterpret_cast<float*>(d0 + d_stride1 + 4 * j), r1);
      _mm_store_ps(reinterpret_cast<float*>(d0 + 2 * d_stride1 + 4 * j), r2);
      _mm_store_ps(reinterpret_cast<float*>(d0 + 3 * d_stride1 + 4 * j), r3);
    }
    for (int q = 0; q < 4; ++q)
      for (int j = whole_rows; j < rows; ++j) move_element(s, s_stride1, d, d_stride1, i + q, j);
  }
  for (int i = whole_width; i < width; ++i)
    for (int j = 0; j < rows; ++j) move_element(s, s_stride1, d, d_stride1, i, j);
}

// Each destination row element by element, four at a time from where the row
// reaches a 16-byte boundary (never, when it is not 4-byte aligned).
void transpose_by_rows(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d, std::ptrdiff_t d_stride1,
                       int width, int rows) {
  for (int i = 0; i < width; ++i) {
    const std::uintptr_t row = address(d + i * d_stride1);
    const int head =
        row % 4 != 0 ? rows : std::min(rows, static_cast<int>((16 - row % 16) % 16 / 4));
    int j = 0;
    for (; j < head; ++j) move_element(s, s_stride1, d, d_stride1, i, j);
    for (; j + 4 <= rows; j += 4) {
      const Bytes s_j = s + j * s_stride1 + 4 * i;
      const __m128i v = _mm_setr_epi32(static_cast<int>(load_bits(s_j)),
                                       static_cast<int>(load_bits(s_j + s_stride1)),
                                       static_cast<int>(load_bits(s_j + 2 * s_stride1)),
                                       static_cast<int>(load_bits(s_j + 3 * s_stride1)));
      _mm_store_si128(reinterpret_cast<__m128i*>(d + i * d_stride1 + 4 * j), v);
    }
    for (; j < rows; ++j) move_element(s, s_stride1, d, d_stride1, i, j);
  }
}

void transpose_rows(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d, std::ptrdiff_t d_stride1,
                    int width, int rows) {
  if (transposes_in_tiles(s, s_stride1, d, d_stride1)) {
    transpose_tiles(s, s_stride1, d, d_stride1, width, rows);
  } else {
    transpose_by_rows(s, s_stride1, d, d_stride1, width, rows);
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

bool transposes_in_tiles(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d,
                         std::ptrdiff_t d_stride1) {
  return address(s) % 8 == 0 && s_stride1 % 8 == 0 && address(d) % 16 == 0 && d_stride1 % 16 == 0;
}

bool chunked_transpose_streams(MutableBytes d, int width, int height, int force,
                               int (*cache_size)(int*)) {
  // Non-temporal 4-byte stores need 4-byte-aligned destinations.
  if (address(d) % 4 != 0) return false;
  if (force != 0) return true;
  if (std::min(width, height) <= 128) return false;
  int cache = 0;
  cache_size(&cache);
  return cache != 0 && cache < 8 * static_cast<std::int64_t>(width) * height;
}

void transpose_rows_chunked(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d,
                            std::ptrdiff_t d_stride1, int width, int height, int force,
                            int (*cache_size)(int*)) {
  const int chunk = std::min(height, 64);
  const bool streaming = chunked_transpose_streams(d, width, height, force, cache_size);
  const int step = streaming && width % 16 != 0 ? height : chunk;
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
