// Square transposes spelled out element by element at compile time, so that
// the common block sizes run without loop control.
#include "transpose_squares.h"

#include <xmmintrin.h>

#include <cstdint>
#include <utility>

namespace cofil::kernels::detail {
namespace {

// Element k of the destination: row k / N, column k % N.
template <int N, std::size_t... K>
void transpose_square(Bytes s, std::ptrdiff_t s_stride1, std::ptrdiff_t s_stride2, MutableBytes d,
                      std::ptrdiff_t d_stride1, std::ptrdiff_t d_stride2,
                      std::index_sequence<K...>) {
  (store_bits(d + static_cast<std::ptrdiff_t>(K / N) * d_stride1 +
                  static_cast<std::ptrdiff_t>(K % N) * d_stride2,
              load_bits(s + static_cast<std::ptrdiff_t>(K % N) * s_stride1 +
                        static_cast<std::ptrdiff_t>(K / N) * s_stride2)),
   ...);
}

template <int N>
void transpose_square(Bytes s, std::ptrdiff_t s_stride1, std::ptrdiff_t s_stride2, MutableBytes d,
                      std::ptrdiff_t d_stride1, std::ptrdiff_t d_stride2) {
  // The index sequence deduces K as 0 to N * N - 1, and the fold above runs one load and store per
  // K, in destination row order. For N = 3, K = 5 writes row 1, column 2 from source row 2, column
  // 1. Each store precedes the next load, so a destination overlapping the source would overwrite
  // elements still to be read.
  transpose_square<N>(s, s_stride1, s_stride2, d, d_stride1, d_stride2,
                      std::make_index_sequence<N * N>());
}

std::uintptr_t address(Bytes p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

bool transpose_small_square(int n, Bytes s, std::ptrdiff_t s_stride1, std::ptrdiff_t s_stride2,
                            MutableBytes d, std::ptrdiff_t d_stride1, std::ptrdiff_t d_stride2) {
  // The size is a template argument, so the run-time n has to select one of four instantiations
  // here.
  switch (n) {
    case 3:
      transpose_square<3>(s, s_stride1, s_stride2, d, d_stride1, d_stride2);
      return true;
    case 4:
      transpose_square<4>(s, s_stride1, s_stride2, d, d_stride1, d_stride2);
      return true;
    case 5:
      transpose_square<5>(s, s_stride1, s_stride2, d, d_stride1, d_stride2);
      return true;
    case 6:
      transpose_square<6>(s, s_stride1, s_stride2, d, d_stride1, d_stride2);
      return true;
    default:
      return false;
  }
}

bool square4_in_vectors(Bytes s, std::ptrdiff_t s_stride0, std::ptrdiff_t s_stride1, MutableBytes d,
                        std::ptrdiff_t d_stride0, std::ptrdiff_t d_stride1) {
  // With base and matrix step both multiples of 16, every matrix of the array is aligned, not just
  // the first; a step of 72 would put the second one 8 bytes past a boundary.
  return address(s) % 16 == 0 && address(d) % 16 == 0 && s_stride0 % 16 == 0 &&
         d_stride0 % 16 == 0 && s_stride1 == 16 && d_stride1 == 16;
}

void transpose_square4_vectors(Bytes s, MutableBytes d) {
  // These loads and the stores below fault on addresses that are not 16-byte aligned, so
  // square4_in_vectors must hold first. All 64 bytes are read before anything is written, so d may
  // equal s.
  __m128 r0 = _mm_load_ps(reinterpret_cast<const float*>(s));
  __m128 r1 = _mm_load_ps(reinterpret_cast<const float*>(s + 16));
  __m128 r2 = _mm_load_ps(reinterpret_cast<const float*>(s + 32));
  __m128 r3 = _mm_load_ps(reinterpret_cast<const float*>(s + 48));
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);  // shuffles only: every bit pattern kept
  _mm_store_ps(reinterpret_cast<float*>(d), r0);
  _mm_store_ps(reinterpret_cast<float*>(d + 16), r1);
  _mm_store_ps(reinterpret_cast<float*>(d + 32), r2);
  _mm_store_ps(reinterpret_cast<float*>(d + 48), r3);
}

}  // namespace cofil::kernels::detail
