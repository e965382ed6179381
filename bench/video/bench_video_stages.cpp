// Times the video stages on a 144 x 176 x 10 video: a textured square moving
// over a smooth background with fixed noise of sigma 20/255, block 8, groups
// of 16, search radius 7, predictive radius 3, five frames per window, two
// blocks per frame. The first stage runs with the DCT-II matrix (matrix path)
// and on the fixed biorthogonal path, the second on the fixed DCT path and
// with matrices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "early_routines.h"
#include "video_routines.h"

namespace {

namespace cv = cofil::video;

constexpr int kM = 144, kN = 176, kT = 10;
constexpr float kSigma = 20.0f / 255.0f;

// Everything a run reads or writes lives here, and params() hands out raw pointers into it. The
// sizes of basic and estimate come from noisy, so noisy must stay declared before them.
struct Inputs {
  std::vector<float> noisy, basic, estimate, dct, weights;
  std::vector<double> window;

  Inputs()
      : noisy(static_cast<size_t>(kM) * kN * kT),
        basic(noisy.size()),
        estimate(noisy.size()),
        dct(64),
        weights(64, 1.0f),
        window(64) {
    std::mt19937 rng(1);
    std::normal_distribution<float> noise(0.0f, kSigma);
    for (int t = 0; t < kT; ++t)
      for (int j = 0; j < kN; ++j)
        for (int i = 0; i < kM; ++i) {
          // The 48 x 48 square moves one row and two columns per frame: at t = 9 it covers rows 29
          // to 76 and columns 48 to 95, still inside the image.
          const bool inside = i >= 20 + t && i < 68 + t && j >= 30 + 2 * t && j < 78 + 2 * t;
          // Subtracting the motion from i and j moves the checks with the square. Their values are
          // 0.45 and 0.75 before noise.
          const float v = inside ? 0.6f + 0.3f * ((((i - t) / 3 + (j - 2 * t) / 3) % 2) - 0.5f)
                                 : 0.35f + 0.1f * std::sin(i / 5.0f) * std::cos(j / 7.0f);
          noisy[i + static_cast<size_t>(j) * kM + static_cast<size_t>(t) * kM * kN] =
              v + noise(rng);
        }
    for (int k = 0; k < 8; ++k)
      for (int x = 0; x < 8; ++x)
        dct[k + x * 8] = static_cast<float>((k == 0 ? std::sqrt(0.125) : 0.5) *
                                            std::cos((2 * x + 1) * k * M_PI / 16));
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 8; ++b)
        window[a * 8 + b] = std::sin(M_PI * (a + 0.5) / 8) * std::sin(M_PI * (b + 0.5) / 8);
    // One first-stage run fills estimate, and its copy in basic gives the second stage a real
    // input instead of zeros.
    cv::cofil_thr_video(params(3000.0f * 64 / 65025));
    basic = estimate;
  }

  cv::VideoParams params(float match_threshold) {
    cv::VideoParams p;
    p.M = kM, p.N = kN, p.T = kT, p.block_size = 8, p.step = 3, p.max_group_size = 16;
    p.match_threshold = match_threshold, p.search_radius = 7, p.predict_radius = 3;
    // The bias is half the expected noise energy of a 64-pixel block, about 0.197 here.
    p.temporal_window = 5, p.best_per_frame = 2, p.same_frame_bias = 0.5f * 64 * kSigma * kSigma;
    p.sigma = kSigma, p.threshold_factor = 2.7f, p.sparse_count_threshold = 0;
    p.coeff_weights = weights.data(), p.kaiser_window = window.data();
    // One matrix serves both directions because the DCT is orthonormal, so its inverse is its
    // transpose.
    p.fwd_block_transform = dct.data(), p.inv_block_transform = dct.data();
    p.noisy = noisy.data(), p.basic_estimate = basic.data(), p.estimate = estimate.data();
    return p;
  }
};

Inputs& inputs() {
  // Built on the first call and then shared, so the setup run happens once, before any timed loop.
  static Inputs in;
  return in;
}

template <void (*Routine)(const cv::VideoParams&)>
void run(benchmark::State& state, float match_threshold) {
  Inputs& in = inputs();
  const cv::VideoParams p = in.params(match_threshold);
  for (auto _ : state) {
    Routine(p);
    benchmark::DoNotOptimize(in.estimate.data());
  }
  // Multiplies kT by the iteration count and divides by time: 50 ms per iteration reads as 200
  // frames/s.
  state.counters["frames/s"] =
      benchmark::Counter(kT, benchmark::Counter::kIsIterationInvariantRate);
}

// Squared differences on a 0 to 255 scale, summed over 64 pixels and divided by 255 squared to
// suit data in 0 to 1: about 2.95 and 0.39.
constexpr float kThrMatch = 3000.0f * 64 / 65025, kWienerMatch = 400.0f * 64 / 65025;

void thr_matrix_8(benchmark::State& s) { run<cv::cofil_thr_video_8>(s, kThrMatch); }
void thr_bior15_8(benchmark::State& s) { run<cv::cofil_thr_video_8_bior15>(s, kThrMatch); }
void wiener_dct_8(benchmark::State& s) { run<cv::cofil_wiener_video_8_dct>(s, kWienerMatch); }
void wiener_matrix(benchmark::State& s) { run<cv::cofil_wiener_video>(s, kWienerMatch); }
void early_thr_matrix_8(benchmark::State& s) { run<cv::cofil_thr_video6ME_ONE_8>(s, kThrMatch); }

BENCHMARK(thr_matrix_8)->Unit(benchmark::kMillisecond);
BENCHMARK(thr_bior15_8)->Unit(benchmark::kMillisecond);
BENCHMARK(wiener_dct_8)->Unit(benchmark::kMillisecond);
BENCHMARK(wiener_matrix)->Unit(benchmark::kMillisecond);
BENCHMARK(early_thr_matrix_8)->Unit(benchmark::kMillisecond);

}  // namespace
