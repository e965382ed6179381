// Times both video-file stages on a 160 x 120 video of 9 frames with noise of deviation 20:
// 8 x 8 blocks, a window of 5 frames, 2 best blocks per frame, groups of up to 16. The first
// stage runs its fixed DCT instance and its general instance on the same transform (the DCT
// with one row negated); the Wiener stage its general instance (8 x 8) and its 7 x 7 one.
// Each iteration reads the noisy file (and the basic estimate) and writes a new file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "avi_test_support.h"
#include "thr_video_file.h"
#include "wiener_video_file.h"

namespace {

using namespace cofil::avi_video;

constexpr int kW = 160, kH = 120, kFrames = 9;

std::string path(const char* name) {
  return "/tmp/cofil_bench_" + std::to_string(getpid()) + "_" + name;
}

struct Files {
  std::string noisy = path("noisy.avi"), basic = path("basic.avi"), out = path("out.avi");
  std::vector<float> dct8, dct8_general, dct7, weights;
  std::vector<double> window;
  std::vector<int32_t> table;

  Files() : weights(64, 1.0f), window(64, 1.0) {
    dct8 = cofil::avi_test::dct_matrix(8);
    dct8_general = dct8;
    for (int x = 0; x < 8; ++x) dct8_general[7 + 8 * x] = -dct8_general[7 + 8 * x];
    dct7 = cofil::avi_test::dct_matrix(7);
    for (int i = 0; i < 65536; ++i)
      table.push_back(std::min(255, static_cast<int>(i / 256.0 + 0.5)));
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 20.0);
    std::vector<std::vector<uint8_t>> frames;
    for (int t = 0; t < kFrames; ++t) {
      std::vector<uint8_t> f(3 * kW * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          for (int c = 0; c < 3; ++c) {
            const double v = 128 + 70 * std::sin((x + 2 * t) * 0.07 + c) * std::cos(y * 0.05) +
                             ((x / 16 + y / 16) % 3 == 0 ? 20 * std::sin(x * 0.8 + y) : 0) +
                             noise(rng);
            f[static_cast<size_t>(3 * (y * kW + x) + c)] =
                static_cast<uint8_t>(std::lround(std::min(255.0, std::max(0.0, v))));
          }
      frames.push_back(f);
    }
    cofil::avi_test::write_avi(noisy, cofil::avi_test::bitmap_format(kW, kH), frames);
    run_thr_video_file(thr(ThrInstance::DctFixed8, dct8, basic), [](const std::string&) {});
  }
  ~Files() {
    for (const auto& p : {noisy, basic, out}) std::remove(p.c_str());
  }

  // What both stages are given alike: 8 x 8 or N1 x N1 blocks, the window and matching setup.
  void shared(VideoFileInputs& p, int N1, const std::vector<float>& T,
              const std::string& to) const {
    p.noisy_path = noisy;
    p.output_path = to;
    p.step = 3;
    p.block_size = N1;
    p.max_group_size = 16;
    p.search_radius = 7;
    p.sigma = 20.0f / 255;
    p.fwd_block_transform = T.data();
    p.inv_block_transform = T.data();
    p.static_threshold = 0.02f;
    p.kaiser_window = window.data();
    p.predict_radius = 3;
    p.temporal_window = 5;
    p.best_per_frame = 2;
  }

  ThrVideoInputs thr(ThrInstance instance, const std::vector<float>& T,
                     const std::string& to) const {
    ThrVideoInputs p;
    shared(p, 8, T, to);
    p.instance = instance;
    p.threshold_factor = 2.7f;
    p.match_threshold = 0.5f;
    p.coeff_weights = weights.data();
    return p;
  }

  WienerVideoInputs wiener(WienerInstance instance, int N1, const std::vector<float>& T) const {
    WienerVideoInputs p;
    shared(p, N1, T, out);
    p.basic_path = basic;
    p.instance = instance;
    p.match_threshold = 0.3f;
    p.output_lookup_table = table.data();
    return p;
  }
};

const Files& files() {
  static const Files f;
  return f;
}

void report(benchmark::State& state) {
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(kFrames),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Thr(benchmark::State& state, ThrInstance instance, std::vector<float> Files::*T) {
  const Files& f = files();
  for (auto _ : state) run_thr_video_file(f.thr(instance, f.*T, f.out), [](const std::string&) {});
  report(state);
}
void BM_Wiener(benchmark::State& state, WienerInstance instance, int N1,
               std::vector<float> Files::*T) {
  const Files& f = files();
  for (auto _ : state)
    run_wiener_video_file(f.wiener(instance, N1, f.*T), [](const std::string&) {});
  report(state);
}

BENCHMARK_CAPTURE(BM_Thr, FixedDct, ThrInstance::DctFixed8, &Files::dct8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Thr, General8, ThrInstance::General, &Files::dct8_general)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Wiener, FixedDct, WienerInstance::DctFixed8, 8, &Files::dct8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Wiener, General8, WienerInstance::General, 8, &Files::dct8_general)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Wiener, Fixed7, WienerInstance::Fixed7, 7, &Files::dct7)
    ->Unit(benchmark::kMillisecond);

}  // namespace
