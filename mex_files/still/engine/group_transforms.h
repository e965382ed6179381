// 1-D transforms along a group of K blocks: the Haar pair, or the caller's
// K x K matrices (column-major) picked by group size. `in` may be used as
// scratch by either direction.
#pragma once

#include "haar1d.h"

namespace cofil {

struct HaarAlongGroup {
  void forward(float* in, float* out, int K) const { for1DHaar(in, out, K); }
  void inverse(float* in, float* out, int K) const { inv1DHaar(in, out, K); }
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
};

}  // namespace cofil
