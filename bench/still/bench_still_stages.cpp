// Times the grayscale routines on a 512 x 512 image with the example's default
// profile for sigma 25 (block 8, first stage groups of 16, Wiener groups of
// 32, search radius 19): the first stage with the biorthogonal butterfly
// matrix, the Wiener stage on the fixed DCT path. The image is a smooth
// pattern with textured patches and fixed noise, so every run sees the same
// input.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_inputs.h"
#include "thr_routines.h"
#include "wiener_routines.h"

namespace {

constexpr int kSize = 512;
constexpr float kSigma = 25.0f / 255.0f;

struct Inputs {
  std::vector<float> noisy, basic, estimate, bior, bior_inv, dct, window, ones;

  Inputs() : basic(kSize * kSize), estimate(kSize * kSize), ones(64, 1.0f) {
    noisy = cofil_bench::noisy_pattern(kSize, kSigma);
    bior = cofil_bench::bior15(3);
    bior_inv = cofil_bench::inverse_transposed(bior);
    dct = cofil_bench::dct();
    for (double w : cofil_bench::kaiser_window()) window.push_back(static_cast<float>(w));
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
