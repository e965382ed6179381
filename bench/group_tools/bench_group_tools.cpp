// Times the block matcher and the group processor on a 512 x 512 single image
// with fixed noise of sigma 25/255: 8 x 8 blocks, references on a step-3
// lattice (the last row and column included), search radius 19, groups of 16;
// then hard thresholding ("t") of every group of that table with the DCT-II,
// the Haar transform along power-of-two groups and the 2-D spectrum cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_inputs.h"
#include "block_matcher.h"
#include "group_processor.h"
#include "kernel_set.h"

namespace {

namespace gt = cofil::group_tools;

using cofil_bench::kN;
constexpr int kSize = 512, kGroup = 16;
constexpr float kSigma = 25.0f / 255.0f;

// 0-based top-left coordinates every 3 pixels, and the last one that fits.
std::vector<int> lattice() {
  std::vector<int> at;
  for (int x = 0; x <= kSize - kN; x += 3) at.push_back(x);
  if (at.back() != kSize - kN) at.push_back(kSize - kN);
  return at;
}

struct Inputs {
  std::vector<float> noisy, dct, dct_t, window, estimate, weight;
  std::vector<std::int32_t> refs, table;
  std::vector<std::vector<float>> thresholds;
  gt::MatchSettings match{kN, 19, 0, kGroup, 3000.0 * kN* kN / (255.0 * 255.0), 0};

  Inputs() : dct_t(kN * kN), estimate(kSize * kSize), weight(kSize * kSize) {
    // The slot the modules select, so the kernels take the same paths.
    cofil::kernels::select_processor_slot();
    noisy = cofil_bench::noisy_pattern(kSize, kSigma);
    dct = cofil_bench::dct();
    for (int k = 0; k < kN; ++k)
      for (int x = 0; x < kN; ++x) dct_t[x + k * kN] = dct[k + x * kN];
    for (double w : cofil_bench::kaiser_window()) window.push_back(static_cast<float>(w));
    // 1-based linear indices, columns of references in turn.
    for (int col : lattice())
      for (int row : lattice()) refs.push_back(row + col * kSize + 1);
    for (int k = 1; k <= kGroup; ++k) thresholds.emplace_back(kN * kN * k, 2.7f * kSigma);
    table.assign(static_cast<size_t>(kGroup) * refs.size(), 0);
    run_matcher();
  }

  void run_matcher() {
    gt::match_blocks({noisy.data(), kSize, kSize, 1}, refs.data(), static_cast<int>(refs.size()),
                     match, table.data(), nullptr, [](int) {});
  }

  gt::ProcessorInputs processor() const {
    gt::ProcessorInputs in;
    gt::GroupGeometry& geo = in.geometry;
    geo.M = kSize, geo.N = kSize, geo.P = 1, geo.n = kN;
    geo.G = static_cast<int>(refs.size()), geo.d = kGroup;
    geo.table = table.data(), geo.pow2_groups = true;
    gt::TransformSet& t = in.transforms;
    t.n = kN, t.d = kGroup, t.haar = true;
    t.fwd.assign(kGroup, nullptr), t.inv.assign(kGroup, nullptr);
    t.fwd_block = dct.data(), t.inv_block = dct_t.data();
    in.source = noisy.data();
    for (const auto& e : thresholds) in.threshold_elements.push_back(e.data());
    in.hard = true, in.window = window.data(), in.method = gt::GroupMethod::threshold;
    return in;
  }
};

Inputs& inputs() {
  static Inputs in;
  return in;
}

void block_matcher(benchmark::State& state) {
  Inputs& in = inputs();
  for (auto _ : state) {
    // The matcher fills a table that is all zero on entry.
    state.PauseTiming();
    std::fill(in.table.begin(), in.table.end(), 0);
    state.ResumeTiming();
    in.run_matcher();
    benchmark::DoNotOptimize(in.table.data());
  }
  state.counters["references"] = static_cast<double>(in.refs.size());
}

void group_threshold(benchmark::State& state) {
  Inputs& in = inputs();
  const gt::ProcessorInputs p = in.processor();
  gt::ProcessorOutputs out;
  out.estimate = in.estimate.data(), out.weight = in.weight.data();
  for (auto _ : state) {
    // Groups add into the sums, so each run starts from zero.
    state.PauseTiming();
    std::fill(in.estimate.begin(), in.estimate.end(), 0.0f);
    std::fill(in.weight.begin(), in.weight.end(), 0.0f);
    state.ResumeTiming();
    gt::process_groups(p, out);
    benchmark::DoNotOptimize(in.estimate.data());
  }
}

// Each run is long enough that one iteration measures it.
BENCHMARK(block_matcher)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(group_threshold)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
