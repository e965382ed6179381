// Fixed inputs the C++ benchmarks of the 8 x 8 stages share: the biorthogonal
// 1.5 butterfly matrices (three- and two-level), their inverses for the
// Pᵀ·S·P rebuild, the DCT-II, the Kaiser window and a test pattern, so every
// benchmark times the stages on the same kind of input.
#pragma once

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace cofil_bench {

constexpr int kN = 8;

// y = W·x of the biorthogonal 1.5 butterflies, column-major: `levels` 3 goes
// on to split the two coarsest values, 2 stops before.
inline std::vector<float> bior15(int levels) {
  const double s = 0.70710677, al = 0.08350605, be = 0.48585334;
  std::vector<float> W(kN * kN);
  for (int j = 0; j < kN; ++j) {
    double x[kN] = {}, y[kN];
    x[j] = 1;
    y[4] = (x[0] - x[1]) * s, y[5] = (x[2] - x[3]) * s, y[6] = (x[4] - x[5]) * s,
    y[7] = (x[6] - x[7]) * s;
    const double p0 = (x[0] + x[1]) * be + (((x[7] + x[2]) - x[6]) - x[3]) * al;
    const double p1 = (x[3] + x[2]) * be + (((x[4] + x[1]) - x[0]) - x[5]) * al;
    const double p2 = (x[5] + x[4]) * be + (((x[6] + x[3]) - x[2]) - x[7]) * al;
    const double p3 = (x[6] + x[7]) * be + (((x[5] + x[0]) - x[4]) - x[1]) * al;
    y[2] = p0 - p1, y[3] = p2 - p3;
    if (levels == 3) {
      y[0] = (p2 + p3) * s + (p0 + p1) * s, y[1] = (p2 + p3) * s - (p0 + p1) * s;
    } else {
      y[0] = p0 + p1, y[1] = p2 + p3;
    }
    for (int r = 0; r < kN; ++r) W[r + j * kN] = static_cast<float>(y[r]);
  }
  return W;
}

// (W⁻¹)ᵀ by Gauss-Jordan elimination in double, column-major: the stages
// rebuild a block as Pᵀ·S·P.
inline std::vector<float> inverse_transposed(const std::vector<float>& W) {
  double a[kN][2 * kN] = {};
  for (int r = 0; r < kN; ++r) {
    for (int c = 0; c < kN; ++c) a[r][c] = W[r + c * kN];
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

// Separable Kaiser window with shape 2 (symmetric, so either orientation).
inline std::vector<double> kaiser_window() {
  std::vector<double> w1(kN), w(kN * kN);
  for (int n = 0; n < kN; ++n)
    w1[n] = std::cyl_bessel_i(0.0, 2.0 * std::sqrt(1 - std::pow(2.0 * n / (kN - 1) - 1, 2))) /
            std::cyl_bessel_i(0.0, 2.0);
  for (int a = 0; a < kN; ++a)
    for (int b = 0; b < kN; ++b) w[a + b * kN] = w1[a] * w1[b];
  return w;
}

// The clean test image at pixel (i, j): a smooth pattern with textured patches.
inline double test_pattern(int i, int j) {
  const double smooth = 0.5 + 0.3 * std::sin(i * 0.02) * std::cos(j * 0.015);
  const double texture = ((i / 32 + j / 32) % 3 == 0) ? 0.1 * std::sin(i * 0.9 + j) : 0.0;
  return smooth + texture;
}

// A size x size single image, column-major: the pattern in single precision
// plus Gaussian noise of sigma from a fixed seed.
inline std::vector<float> noisy_pattern(int size, float sigma) {
  std::vector<float> img(static_cast<size_t>(size) * size);
  std::mt19937 rng(1);
  std::normal_distribution<float> noise(0.0f, sigma);
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) {
      const float smooth = 0.5f + 0.3f * std::sin(i * 0.02f) * std::cos(j * 0.015f);
      const float texture = ((i / 32 + j / 32) % 3 == 0) ? 0.1f * std::sin(i * 0.9f + j) : 0.0f;
      img[i + static_cast<size_t>(j) * size] = smooth + texture + noise(rng);
    }
  return img;
}

}  // namespace cofil_bench
