// Times the coloured-noise stages on a 512 x 512 image with row-smoothed noise
// of sigma 30/255, 8 x 8 blocks, step 3, search radius 19, one full search
// every 3rd column: the first stage's general routine and its fixed two-level
// biorthogonal path (groups of 16), and the Wiener stage's general routine
// with the DCT-II (groups of 32) on the first stage's estimate.
#include <benchmark/benchmark.h>

#include <vector>

#include "colored_inputs.h"
#include "colored_thr_routines.h"
#include "colored_wiener_routines.h"

namespace {

namespace cb = colored_bench;

struct Inputs {
  std::vector<double> noisy, window;
  std::vector<float> basic, estimate, bior, bior_inv, dct, thr_sigma, wiener_sigma;

  Inputs()
      : noisy(cb::noisy_image()),
        window(cofil_bench::kaiser_window()),
        basic(noisy.size()),
        estimate(noisy.size()),
        bior(cofil_bench::bior15(2)),
        bior_inv(cofil_bench::inverse_transposed(bior)),
        dct(cofil_bench::dct()),
        thr_sigma(cb::coeff_sigma(bior)),
        wiener_sigma(cb::coeff_sigma(dct)) {
    // The Wiener stage matches on and shrinks towards a real basic estimate.
    cofil::cofil_thr_colored_noise_8_bior15_2level(thr(basic.data()));
  }

  // The thresholds of the coloured-noise tests' profile: matching bounds in
  // units of the mean coefficient variance.
  cofil::ColoredThrParams thr(float* out) {
    cofil::ColoredThrParams p{};
    p.noisy = noisy.data(), p.estimate = out, p.M = cb::kSize, p.N = cb::kSize;
    p.block_size = cb::kN, p.max_group_size = 16, p.step = 3;
    p.prefilter_factor = 0.0f, p.threshold_factor = 2.7f, p.prefilter_scale = 1.0f;
    p.match_threshold = 3.0f * cb::kN * cb::kN * cb::mean_variance(thr_sigma);
    p.ring_rows = 39, p.sparse_count_threshold = 0;
    p.fwd_block_transform = bior.data(), p.inv_block_transform = bior_inv.data();
    p.coeff_sigma = thr_sigma.data(), p.kaiser_window = window.data();
    p.predict_radius = 1, p.full_search_period = 3;
    return p;
  }

  cofil::ColoredWienerParams wiener() {
    cofil::ColoredWienerParams p{};
    p.noisy = noisy.data(), p.basic_estimate = basic.data(), p.estimate = estimate.data();
    p.M = cb::kSize, p.N = cb::kSize, p.block_size = cb::kN, p.max_group_size = 32, p.step = 3;
    p.wiener_cut_factor = 1.0f;
    p.match_threshold = cb::kN * cb::kN * cb::mean_variance(wiener_sigma);
    p.ring_rows = 39, p.coeff_sigma = wiener_sigma.data();
    p.fwd_block_transform = dct.data(), p.inv_block_transform = dct.data();
    p.kaiser_window = window.data(), p.predict_radius = 1, p.full_search_period = 3;
    return p;
  }
};

Inputs& inputs() {
  static Inputs in;
  return in;
}

template <void (*Routine)(const cofil::ColoredThrParams&)>
void thr(benchmark::State& state) {
  Inputs& in = inputs();
  const cofil::ColoredThrParams p = in.thr(in.estimate.data());
  for (auto _ : state) {
    Routine(p);
    benchmark::DoNotOptimize(in.estimate.data());
  }
}

template <void (*Routine)(const cofil::ColoredWienerParams&)>
void wiener(benchmark::State& state) {
  Inputs& in = inputs();
  const cofil::ColoredWienerParams p = in.wiener();
  for (auto _ : state) {
    Routine(p);
    benchmark::DoNotOptimize(in.estimate.data());
  }
}

void thr_general(benchmark::State& s) { thr<cofil::cofil_thr_colored_noise>(s); }
void thr_bior15_2level_8(benchmark::State& s) {
  thr<cofil::cofil_thr_colored_noise_8_bior15_2level>(s);
}
void wiener_general(benchmark::State& s) { wiener<cofil::cofil_wiener_colored_noise>(s); }

// Each run is long enough that one iteration measures it.
BENCHMARK(thr_general)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(thr_bior15_2level_8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(wiener_general)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
