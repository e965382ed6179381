// The fixed inputs of the coloured-noise benchmarks: a 512 x 512 image (smooth
// pattern, textured patches) plus the row-smoothed stationary noise of the
// coloured-noise tests, the two-level biorthogonal 1.5 pair, the DCT-II, the
// Kaiser window and each transform's exact per-coefficient sigmas.
#pragma once

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace colored_bench {

constexpr int kSize = 512;
constexpr int kN = 8;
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
      const double smooth = 0.5 + 0.3 * std::sin(i * 0.02) * std::cos(j * 0.015);
      const double texture = ((i / 32 + j / 32) % 3 == 0) ? 0.1 * std::sin(i * 0.9 + j) : 0.0;
      img[i + static_cast<size_t>(j) * kSize] = smooth + texture + scale * noise;
    }
  return img;
}

// y = F·x of the two-level biorthogonal 1.5 butterflies, column-major.
inline std::vector<float> bior15_2level() {
  const double s = 0.70710677, al = 0.08350605, be = 0.48585334;
  std::vector<float> F(kN * kN);
  for (int j = 0; j < kN; ++j) {
    double x[kN] = {}, y[kN];
    x[j] = 1;
    y[4] = (x[0] - x[1]) * s, y[5] = (x[2] - x[3]) * s, y[6] = (x[4] - x[5]) * s,
    y[7] = (x[6] - x[7]) * s;
    const double p0 = (x[0] + x[1]) * be + (((x[7] + x[2]) - x[6]) - x[3]) * al;
    const double p1 = (x[3] + x[2]) * be + (((x[4] + x[1]) - x[0]) - x[5]) * al;
    const double p2 = (x[5] + x[4]) * be + (((x[6] + x[3]) - x[2]) - x[7]) * al;
    const double p3 = (x[6] + x[7]) * be + (((x[5] + x[0]) - x[4]) - x[1]) * al;
    y[0] = p0 + p1, y[1] = p2 + p3, y[2] = p0 - p1, y[3] = p2 - p3;
    for (int r = 0; r < kN; ++r) F[r + j * kN] = static_cast<float>(y[r]);
  }
  return F;
}

// (F⁻¹)ᵀ by Gauss-Jordan elimination in double, column-major: the stages
// rebuild a block as Pᵀ·S·P.
inline std::vector<float> inverse_transposed(const std::vector<float>& F) {
  double a[kN][2 * kN] = {};
  for (int r = 0; r < kN; ++r) {
    for (int c = 0; c < kN; ++c) a[r][c] = F[r + c * kN];
    a[r][kN + r] = 1;
  }
  for (int c = 0; c < kN; ++c) {
    int pivot = c;
    for (int r = c + 1; r < kN; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    for (int k = 0; k < 2 * kN; ++k) std::swap(a[c][k], a[pivot][k]);
    const double d = a[c][c];
    for (int k = 0; k < 2 * kN; ++k) a[c][k] /= d;
    for (int r = 0; r < kN; ++r)
      if (r != c) {
        const double f = a[r][c];
        for (int k = 0; k < 2 * kN; ++k) a[r][k] -= f * a[c][k];
      }
  }
  std::vector<float> P(kN * kN);  // P(r, c) = inverse(c, r)
  for (int r = 0; r < kN; ++r)
    for (int c = 0; c < kN; ++c) P[r + c * kN] = static_cast<float>(a[c][kN + r]);
  return P;
}

// Orthonormal DCT-II, column-major; its own inverse transposed.
inline std::vector<float> dct() {
  std::vector<float> D(kN * kN);
  for (int k = 0; k < kN; ++k)
    for (int x = 0; x < kN; ++x)
      D[k + x * kN] = static_cast<float>((k == 0 ? std::sqrt(0.125) : 0.5) *
                                         std::cos((2 * x + 1) * k * M_PI / 16));
  return D;
}

// Separable Kaiser window with shape 2.
inline std::vector<double> kaiser_window() {
  std::vector<double> w1(kN), w(kN * kN);
  for (int n = 0; n < kN; ++n)
    w1[n] = std::cyl_bessel_i(0.0, 2.0 * std::sqrt(1 - std::pow(2.0 * n / (kN - 1) - 1, 2))) /
            std::cyl_bessel_i(0.0, 2.0);
  for (int a = 0; a < kN; ++a)
    for (int b = 0; b < kN; ++b) w[a + b * kN] = w1[a] * w1[b];
  return w;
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
