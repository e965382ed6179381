// Times the sharpening stage's general routine and its size-8 copy on a
// 512 x 512 image with fixed noise of sigma 25/255 and the grayscale first
// stage's default profile (8 x 8 blocks on the biorthogonal 1.5 matrices,
// groups of 16, step 3, search radius 19), alpha-rooting exponent 0.85.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_inputs.h"
#include "sharpen_routines.h"

namespace {

namespace sh = cofil::sharpen;

constexpr int kSize = 512;
using cofil_bench::kN;
constexpr float kSigma = 25.0f / 255.0f;

struct Inputs {
  std::vector<double> noisy, window;
  std::vector<float> estimate, bior, bior_inv, ones;

  Inputs()
      : noisy(kSize * kSize),
        window(cofil_bench::kaiser_window()),
        estimate(kSize * kSize),
        bior(cofil_bench::bior15(3)),
        bior_inv(cofil_bench::inverse_transposed(bior)),
        ones(kN * kN, 1.0f) {
    std::mt19937 rng(1);
    std::normal_distribution<double> noise(0.0, kSigma);
    for (int j = 0; j < kSize; ++j)
      for (int i = 0; i < kSize; ++i)
        noisy[i + j * kSize] = cofil_bench::test_pattern(i, j) + noise(rng);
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
