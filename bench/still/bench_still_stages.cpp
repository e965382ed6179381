// Times the grayscale routines on a 512 x 512 image with the example's default
// profile for sigma 25 (block 8, first stage groups of 16, Wiener groups of
// 32, search radius 19): the first stage with the biorthogonal butterfly
// matrix, the Wiener stage on the fixed DCT path. The image is a smooth
// pattern with textured patches and fixed noise, so every run sees the same
// input.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "thr_routines.h"
#include "wiener_routines.h"

namespace {

constexpr int kSize = 512;
constexpr float kSigma = 25.0f / 255.0f;

struct Inputs {
  std::vector<float> noisy, basic, estimate, bior, bior_inv, dct, window, ones;

  Inputs() : noisy(kSize * kSize), basic(kSize * kSize), estimate(kSize * kSize), ones(64, 1.0f) {
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0.0f, kSigma);
    for (int j = 0; j < kSize; ++j)
      for (int i = 0; i < kSize; ++i) {
        const float smooth = 0.5f + 0.3f * std::sin(i * 0.02f) * std::cos(j * 0.015f);
        const float texture = ((i / 32 + j / 32) % 3 == 0) ? 0.1f * std::sin(i * 0.9f + j) : 0.0f;
        noisy[i + j * kSize] = smooth + texture + noise(rng);
      }
    bior = butterfly_matrix();
    bior_inv = inverse_transposed(bior);
    dct.resize(64);
    for (int k = 0; k < 8; ++k)
      for (int x = 0; x < 8; ++x)
        dct[k + x * 8] = static_cast<float>((k == 0 ? std::sqrt(0.125) : 0.5) *
                                            std::cos((2 * x + 1) * k * M_PI / 16));
    window.resize(64);
    std::vector<double> w1(8);
    for (int n = 0; n < 8; ++n)
      w1[n] = std::cyl_bessel_i(0.0, 2.0 * std::sqrt(1 - std::pow(2 * n / 7.0 - 1, 2)));
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 8; ++b)
        window[a * 8 + b] = static_cast<float>(
            w1[a] * w1[b] / (std::cyl_bessel_i(0.0, 2.0) * std::cyl_bessel_i(0.0, 2.0)));
  }

  // y = W·x of the three-level biorthogonal 1.5 butterflies, column-major.
  static std::vector<float> butterfly_matrix() {
    const double s = 0.70710677, al = 0.08350605, be = 0.48585334;
    std::vector<float> W(64);
    for (int j = 0; j < 8; ++j) {
      double x[8] = {}, y[8];
      x[j] = 1;
      y[4] = (x[0] - x[1]) * s, y[5] = (x[2] - x[3]) * s, y[6] = (x[4] - x[5]) * s,
      y[7] = (x[6] - x[7]) * s;
      const double p0 = (x[0] + x[1]) * be + (((x[7] + x[2]) - x[6]) - x[3]) * al;
      const double p1 = (x[3] + x[2]) * be + (((x[4] + x[1]) - x[0]) - x[5]) * al;
      const double p2 = (x[5] + x[4]) * be + (((x[6] + x[3]) - x[2]) - x[7]) * al;
      const double p3 = (x[6] + x[7]) * be + (((x[5] + x[0]) - x[4]) - x[1]) * al;
      y[2] = p0 - p1, y[3] = p2 - p3;
      y[0] = (p2 + p3) * s + (p0 + p1) * s, y[1] = (p2 + p3) * s - (p0 + p1) * s;
      for (int r = 0; r < 8; ++r) W[r + j * 8] = static_cast<float>(y[r]);
    }
    return W;
  }

  // (W⁻¹)ᵀ by Gauss-Jordan elimination in double, column-major.
  static std::vector<float> inverse_transposed(const std::vector<float>& W) {
    double a[8][16] = {};
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) a[r][c] = W[r + c * 8];
      a[r][8 + r] = 1;
    }
    for (int c = 0; c < 8; ++c) {
      int pivot = c;
      for (int r = c + 1; r < 8; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
      for (int k = 0; k < 16; ++k) std::swap(a[c][k], a[pivot][k]);
      const double d = a[c][c];
      for (int k = 0; k < 16; ++k) a[c][k] /= d;
      for (int r = 0; r < 8; ++r)
        if (r != c) {
          const double f = a[r][c];
          for (int k = 0; k < 16; ++k) a[r][k] -= f * a[c][k];
        }
    }
    std::vector<float> P(64);  // P(r, c) = inverse(c, r)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) P[r + c * 8] = static_cast<float>(a[c][8 + r]);
    return P;
  }

  cofil::ThrParams thr() {
    return {noisy.data(),
            basic.data(),
            kSize,
            kSize,
            8,
            16,
            3,
            0.0f,
            2.7f,
            kSigma,
            2500.0f * 64 / (255.0f * 255.0f),
            39,
            1,
            3,
            16,
            bior.data(),
            bior_inv.data(),
            nullptr,
            nullptr,
            window.data(),
            ones.data()};
  }
  cofil::WienerParams wiener() {
    return {noisy.data(),
            basic.data(),
            estimate.data(),
            kSize,
            kSize,
            8,
            32,
            3,
            kSigma,
            400.0f * 64 / (255.0f * 255.0f),
            39,
            1,
            3,
            dct.data(),
            dct.data(),
            nullptr,
            nullptr,
            window.data()};
  }
};

Inputs& inputs() {
  static Inputs in;
  return in;
}

void HardThreshold(benchmark::State& state) {
  Inputs& in = inputs();
  const cofil::ThrParams p = in.thr();
  for (auto _ : state) cofil::cofil_HT(p, true, false);
}
BENCHMARK(HardThreshold)->Unit(benchmark::kMillisecond);

void Wiener(benchmark::State& state) {
  Inputs& in = inputs();
  cofil::cofil_HT(in.thr(), true, false);
  const cofil::WienerParams p = in.wiener();
  for (auto _ : state) cofil::cofil_WIE(p, true, true);
}
BENCHMARK(Wiener)->Unit(benchmark::kMillisecond);

}  // namespace
