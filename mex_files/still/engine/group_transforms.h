// 1-D transforms along a group of K blocks: the Haar pair, or the caller's
// K x K matrices (column-major) picked by group size. `in` may be used as
// scratch by either direction.
#pragma once

#include <cstddef>

#include "haar1d.h"

namespace cofil {

struct HaarAlongGroup {
  void forward(float* in, float* out, int K) const { for1DHaar(in, out, K); }
  void inverse(float* in, float* out, int K) const { inv1DHaar(in, out, K); }
  // The same on `lanes` vectors: value t of vector j at in[t·lanes + j]; `in` is kept.
  void forward_lanes(const float* in, float* out, int K, int lanes) const {
    for1DHaarLanes(in, out, K, lanes, lanes);
  }
  void inverse_lanes(const float* in, float* out, int K, int lanes) const {
    inv1DHaarLanes(in, out, K, lanes, lanes);
  }
};

// out = F·v forward and out = Gᵀ·v inverse, each sum from the t = 0 product up.
struct MatrixAlongGroup {
  const float* const* fwd;  // fwd[K - 1]: F for groups of K
  const float* const* inv;  // inv[K - 1]: G for groups of K

  void forward(float* in, float* out, int K) const {
    const float* F = fwd[K - 1];
    for (int s = 0; s < K; ++s) {
      float acc = F[s] * in[0];
      for (int t = 1; t < K; ++t) acc += F[s + t * K] * in[t];
      out[s] = acc;
    }
  }

  void inverse(float* in, float* out, int K) const {
    const float* G = inv[K - 1];
    for (int s = 0; s < K; ++s) {
      const float* g = G + s * K;
      float acc = g[0] * in[0];
      for (int t = 1; t < K; ++t) acc += g[t] * in[t];
      out[s] = acc;
    }
  }

  // The same on `lanes` vectors: value t of vector j at in[t·lanes + j]; each
  // vector's sums keep their order, the vectors sit side by side.
  void forward_lanes(const float* in, float* out, int K, int lanes) const {
    const float* F = fwd[K - 1];
    for (int s = 0; s < K; ++s)
      combine(in, F + s, K, K, lanes, out + static_cast<size_t>(s) * lanes);
  }

  void inverse_lanes(const float* in, float* out, int K, int lanes) const {
    const float* G = inv[K - 1];
    for (int s = 0; s < K; ++s)
      combine(in, G + s * K, 1, K, lanes, out + static_cast<size_t>(s) * lanes);
  }

 private:
  // out[j] = sum_t coeff[t·coeff_stride]·rows[t·lanes + j], t ascending from t = 0.
  static void combine(const float* __restrict rows, const float* __restrict coeff,
                      size_t coeff_stride, int K, int lanes, float* __restrict out) {
    const float c0 = coeff[0];
    for (int j = 0; j < lanes; ++j) out[j] = c0 * rows[j];
    for (int t = 1; t < K; ++t) {
      const float ct = coeff[t * coeff_stride];
      const float* row = rows + static_cast<size_t>(t) * lanes;
      for (int j = 0; j < lanes; ++j) out[j] += ct * row[j];
    }
  }
};

}  // namespace cofil
