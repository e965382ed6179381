// The transforms of the video-file stages' group filters, as small policies so one filter
// template serves every instance: 2-D block transforms (the caller's matrices, the fixed
// biorthogonal 1.5 passes, the fixed DCT pair) and 1-D transforms along the group (the Haar
// pair or the caller's matrices). Block element e = a * N1 + b holds column offset a and row
// offset b of the block; the orders of the sums are part of the results.
#pragma once

#include "bior15_8.h"
#include "dct8x8.h"
#include "haar1d.h"

namespace cofil::avi_video {

// Spectrum T.X.T^T of X(a, b) = block[a * n + b], T column-major; the inverse P^T.S.P.
template <int FixedN1>
struct MatrixBlockTransform {
  const float* T;
  const float* P;
  int runtime_n;

  int n() const { return FixedN1 > 0 ? FixedN1 : runtime_n; }

  void forward(const float* block, float* spectrum, float* scratch) const {
    const int N = n();
    for (int a = 0; a < N; ++a)
      for (int j = 0; j < N; ++j) {
        float s = block[a * N] * T[j];
        for (int i = 1; i < N; ++i) s += block[a * N + i] * T[j + N * i];
        scratch[a * N + j] = s;
      }
    for (int r = 0; r < N; ++r)
      for (int j = 0; j < N; ++j) {
        float s = T[r] * scratch[j];
        for (int i = 1; i < N; ++i) s += T[r + N * i] * scratch[i * N + j];
        spectrum[r * N + j] = s;
      }
  }

  void inverse(const float* spectrum, float* block, float* scratch) const {
    const int N = n();
    for (int r = 0; r < N; ++r)
      for (int j = 0; j < N; ++j) {
        float s = P[N * r] * spectrum[j];
        for (int m = 1; m < N; ++m) s += P[m + N * r] * spectrum[m * N + j];
        scratch[r * N + j] = s;
      }
    for (int r = 0; r < N; ++r)
      for (int j = 0; j < N; ++j) {
        float s = scratch[r * N] * P[N * j];
        for (int m = 1; m < N; ++m) s += scratch[r * N + m] * P[m + N * j];
        block[r * N + j] = s;
      }
  }
};

// Eight-point passes along the block's columns (runs of 8 entries), then its rows (stride 8).
struct Bior15BlockTransform {
  static constexpr int n() { return 8; }
  void forward(const float* block, float* spectrum, float* scratch) const {
    for (int q = 0; q < 8; ++q) forBior15Row(block + 8 * q, scratch + 8 * q);
    for (int r = 0; r < 8; ++r) forBior15Col(scratch + r, spectrum + r);
  }
  void inverse(const float* spectrum, float* block, float* scratch) const {
    for (int r = 0; r < 8; ++r) invBior15Col(spectrum + r, scratch + r);
    for (int q = 0; q < 8; ++q) invBior15Row(scratch + 8 * q, block + 8 * q);
  }
};

struct DctBlockTransform {
  static constexpr int n() { return 8; }
  void forward(const float* block, float* spectrum, float*) const { forDCT8x8(block, spectrum); }
  void inverse(const float* spectrum, float* block, float*) const { invDCT8x8(spectrum, block); }
};

// Along the group; `in` may be used as scratch.
struct HaarAlongGroup {
  void forward(float* in, float* out, int n) const { for1DHaar(in, out, n); }
  void inverse(float* in, float* out, int n) const { inv1DHaar(in, out, n); }
};

// The caller's k x k matrices (column-major), entry k - 1 for groups of k; the inverse
// matrix is applied transposed.
struct CellAlongGroup {
  const float* const* fwd;
  const float* const* inv;
  void forward(float* in, float* out, int K) const {
    const float* F = fwd[K - 1];
    for (int s = 0; s < K; ++s) {
      float sum = F[s] * in[0];
      for (int i = 1; i < K; ++i) sum += F[s + i * K] * in[i];
      out[s] = sum;
    }
  }
  void inverse(float* in, float* out, int K) const {
    const float* I = inv[K - 1];
    for (int i = 0; i < K; ++i) {
      float sum = I[i * K] * in[0];
      for (int s = 1; s < K; ++s) sum += I[s + i * K] * in[s];
      out[i] = sum;
    }
  }
};

}  // namespace cofil::avi_video
