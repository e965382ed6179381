// Adding one filtered block into the image-size sums: each pixel, plus the
// block's filtered mean where the stage removed one, is clipped to [0, 1] and
// added with its weight into the numerator, the weight into the denominator.
#pragma once

#include <cstddef>
#include <cstring>

#include "wide_forms.h"

namespace cofil {

// Y: n x n block, row-major; (x, y): its top-left pixel in the M-row image.
template <bool kAddMean>
inline void aggregate_block(const float* Y, float mean, const float* weight, int n, int M, int x,
                            int y, float* numerator, float* denominator) {
  for (int b = 0; b < n; ++b) {
    float* num = numerator + x + static_cast<size_t>(y + b) * M;
    float* den = denominator + x + static_cast<size_t>(y + b) * M;
    for (int a = 0; a < n; ++a) {
      float v = Y[a * n + b];
      if (kAddMean) v += mean;
      if (v > 1.0f) v = 1.0f;
      if (v < 0.0f) v = 0.0f;  // a NaN stays
      const float w = weight[a * n + b];
      num[a] += v * w;
      den[a] += w;
    }
  }
}

// aggregate_block for a block and weights held column by column (Yt[b·n + a] is
// pixel (a, b)): each block column is a run of the image column, added as one.
// kN > 0 fixes n.
template <bool kAddMean, int kN>
COFIL_BODY void aggregate_block_columns(const float* __restrict Yt, float mean,
                                        const float* __restrict weight_columns, int n_runtime,
                                        int M, int x, int y, float* __restrict numerator,
                                        float* __restrict denominator) {
  if constexpr (kN == 8) {
    // A block column is one value of eight lanes.
    const Lanes8 one = {1, 1, 1, 1, 1, 1, 1, 1}, zero = {};
    for (int b = 0; b < 8; ++b) {
      float* num = numerator + x + static_cast<size_t>(y + b) * M;
      float* den = denominator + x + static_cast<size_t>(y + b) * M;
      Lanes8 v, w, nv, dv;
      std::memcpy(&v, Yt + b * 8, sizeof v);
      std::memcpy(&w, weight_columns + b * 8, sizeof w);
      std::memcpy(&nv, num, sizeof nv);
      std::memcpy(&dv, den, sizeof dv);
      if (kAddMean) v = v + mean;
      v = v > one ? one : v;
      v = v < zero ? zero : v;  // a NaN stays
      nv = nv + v * w;
      dv = dv + w;
      std::memcpy(num, &nv, sizeof nv);
      std::memcpy(den, &dv, sizeof dv);
    }
    return;
  }
  const int n = kN ? kN : n_runtime;
  for (int b = 0; b < n; ++b) {
    float* __restrict num = numerator + x + static_cast<size_t>(y + b) * M;
    float* __restrict den = denominator + x + static_cast<size_t>(y + b) * M;
    const float* col = Yt + b * n;
    const float* w = weight_columns + b * n;
    for (int a = 0; a < n; ++a) {
      float v = col[a];
      if (kAddMean) v += mean;
      v = v > 1.0f ? 1.0f : v;
      v = v < 0.0f ? 0.0f : v;  // a NaN stays
      num[a] += v * w[a];
      den[a] += w[a];
    }
  }
}

}  // namespace cofil
