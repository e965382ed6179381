// The fixed inputs of the coloured-noise benchmarks: a 512 x 512 image (smooth
// pattern, textured patches) plus the row-smoothed stationary noise of the
// coloured-noise tests, and each transform's exact per-coefficient sigmas; the
// matrices and the window come from bench_inputs.h.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "bench_inputs.h"

namespace colored_bench {

constexpr int kSize = 512;
using cofil_bench::kN;
constexpr double kNoiseSigma = 30.0 / 255.0;

// The noise kernel: [1 3 4 3 1] down the columns (first index), [1 1] along
// the rows (second index), scaled so the noise has kNoiseSigma.
inline const std::vector<double>& down_kernel() {
  static const std::vector<double> k = {1, 3, 4, 3, 1};
  return k;
}
inline const std::vector<double>& across_kernel() {
  static const std::vector<double> k = {1, 1};
  return k;
}

inline double squared_norm(const std::vector<double>& k) {
  double s = 0;
  for (double v : k) s += v * v;
  return s;
}

// Column-major image: clean pattern plus the kernel applied to white noise.
inline std::vector<double> noisy_image() {
  const auto &kd = down_kernel(), &ka = across_kernel();
  const int rows = kSize + static_cast<int>(kd.size()) - 1;
  const int cols = kSize + static_cast<int>(ka.size()) - 1;
  std::mt19937 rng(1);
  std::normal_distribution<double> white(0.0, 1.0);
  std::vector<double> w(static_cast<size_t>(rows) * cols);
  for (double& v : w) v = white(rng);
  const double scale = kNoiseSigma / std::sqrt(squared_norm(kd) * squared_norm(ka));
  std::vector<double> img(static_cast<size_t>(kSize) * kSize);
  for (int j = 0; j < kSize; ++j)
    for (int i = 0; i < kSize; ++i) {
      double noise = 0;
      for (size_t a = 0; a < kd.size(); ++a)
        for (size_t b = 0; b < ka.size(); ++b)
          noise += kd[a] * ka[b] * w[(i + a) + (j + b) * static_cast<size_t>(rows)];
      img[i + static_cast<size_t>(j) * kSize] = cofil_bench::test_pattern(i, j) + scale * noise;
    }
  return img;
}

// tᵀ·C·t for row r of the column-major T, C the autocorrelation of kernel k.
inline double correlated_energy(const std::vector<float>& T, int r, const std::vector<double>& k) {
  const int taps = static_cast<int>(k.size());
  double e = 0;
  for (int i = 0; i < kN; ++i)
    for (int i2 = 0; i2 < kN; ++i2) {
      const int lag = std::abs(i - i2);
      double c = 0;
      for (int a = 0; a + lag < taps; ++a) c += k[a] * k[a + lag];
      e += T[r + i * kN] * c * T[r + i2 * kN];
    }
  return e;
}

// The exact standard deviation of spectrum coefficient (r, c) of T·B·Tᵀ under
// the noise above, stored at (c, r) as the stages read it.
inline std::vector<float> coeff_sigma(const std::vector<float>& T) {
  const double scale =
      kNoiseSigma * kNoiseSigma / (squared_norm(down_kernel()) * squared_norm(across_kernel()));
  std::vector<float> s(kN * kN);
  for (int r = 0; r < kN; ++r)
    for (int c = 0; c < kN; ++c)
      s[c + r * kN] = static_cast<float>(std::sqrt(scale * correlated_energy(T, r, down_kernel()) *
                                                   correlated_energy(T, c, across_kernel())));
  return s;
}

inline float mean_variance(const std::vector<float>& sigma) {
  double s = 0;
  for (float v : sigma) s += static_cast<double>(v) * v;
  return static_cast<float>(s / sigma.size());
}

}  // namespace colored_bench
