// Times the sharpening stage's general routine and its size-8 copy on a
// 512 x 512 image with fixed noise of sigma 25/255 and the grayscale first
// stage's default profile (8 x 8 blocks on the biorthogonal 1.5 matrices,
// groups of 16, step 3, search radius 19), alpha-rooting exponent 0.85.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "sharpen_routines.h"

namespace {

namespace sh = cofil::sharpen;

constexpr int kSize = 512, kN = 8;
constexpr float kSigma = 25.0f / 255.0f;

// y = W·x of the three-level biorthogonal 1.5 butterflies, column-major.
std::vector<float> bior15() {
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
    y[0] = (p2 + p3) * s + (p0 + p1) * s, y[1] = (p2 + p3) * s - (p0 + p1) * s;
    for (int r = 0; r < kN; ++r) W[r + j * kN] = static_cast<float>(y[r]);
  }
  return W;
}

// (W⁻¹)ᵀ by Gauss-Jordan elimination in double, column-major: the stage
// rebuilds a block as Pᵀ·S·P.
std::vector<float> inverse_transposed(const std::vector<float>& W) {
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

struct Inputs {
  std::vector<double> noisy, window;
  std::vector<float> estimate, bior, bior_inv, ones;

  Inputs()
      : noisy(kSize * kSize),
        window(kN * kN),
        estimate(kSize * kSize),
        bior(bior15()),
        bior_inv(inverse_transposed(bior)),
        ones(kN * kN, 1.0f) {
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0.0, kSigma);
    for (int j = 0; j < kSize; ++j)
      for (int i = 0; i < kSize; ++i) {
        const double smooth = 0.5 + 0.3 * std::sin(i * 0.02) * std::cos(j * 0.015);
        const double texture = ((i / 32 + j / 32) % 3 == 0) ? 0.1 * std::sin(i * 0.9 + j) : 0.0;
        noisy[i + j * kSize] = smooth + texture + noise(rng);
      }
    std::vector<double> w1(kN);
    for (int n = 0; n < kN; ++n)
      w1[n] = std::cyl_bessel_i(0.0, 2.0 * std::sqrt(1 - std::pow(2.0 * n / (kN - 1) - 1, 2))) /
              std::cyl_bessel_i(0.0, 2.0);
    for (int a = 0; a < kN; ++a)
      for (int b = 0; b < kN; ++b) window[a + b * kN] = w1[a] * w1[b];
  }

  sh::SharpenParams params() {
    sh::SharpenParams p{};
    p.noisy = noisy.data(), p.estimate = estimate.data(), p.M = kSize, p.N = kSize;
    p.step = 3, p.block_size = kN, p.max_group_size = 16;
    p.prefilter_factor = 0.0f, p.threshold_factor = 2.7f;
    p.match_threshold = 2500.0f * 64 / (255.0f * 255.0f), p.search_radius = 19;
    p.sigma = kSigma, p.sparse_count_threshold = 16;
    p.fwd_block_transform = bior.data(), p.inv_block_transform = bior_inv.data();
    p.coeff_weights = ones.data(), p.kaiser_window = window.data();
    p.predict_radius = 1, p.full_search_period = 3;
    p.sharpen_exponent = 0.85f, p.skip_grouped = false;
    return p;
  }
};

Inputs& inputs() {
  static Inputs in;
  return in;
}

template <void (*Routine)(const sh::SharpenParams&)>
void run(benchmark::State& state) {
  Inputs& in = inputs();
  const sh::SharpenParams p = in.params();
  for (auto _ : state) {
    Routine(p);
    benchmark::DoNotOptimize(in.estimate.data());
  }
}

void sharpen_general(benchmark::State& s) { run<sh::cofil_thr_sharpen_var>(s); }
void sharpen_8(benchmark::State& s) { run<sh::cofil_thr_sharpen_var_8>(s); }

// Each run is long enough that one iteration measures it.
BENCHMARK(sharpen_general)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(sharpen_8)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
