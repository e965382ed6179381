// Products of 8 x 8 and 64 x 64 matrices (the group processor's block
// transforms and group transforms), on the base and the AVX slot, against the
// naive triple loop; dot_f32 and div_f32 on the base and the SSE4.1 slot;
// large sums and copies, large transposes and arrays of small square ones.
// Only the public operations are used, so that compare_with_commit.sh can
// build this file against the kernels of an earlier commit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "kernel_set.h"

namespace {

using namespace cofil::kernels;

// A processor that reports exactly the features of one slot.
struct SlotCpu {
  std::uint32_t ecx;
  static bool query(const void* context, std::uint32_t leaf, std::uint32_t, std::uint32_t r[4]) {
    r[0] = r[1] = r[2] = r[3] = 0;
    if (leaf == 0) r[0] = 1;
    if (leaf == 1) r[2] = static_cast<const SlotCpu*>(context)->ecx;
    return leaf <= 1;
  }
  static std::uint64_t xcr0(const void*) { return 0x7; }
};

void use_slot(int slot) {
  const std::uint32_t sse41 = (1u << 0) | (1u << 9) | (1u << 19);
  const std::uint32_t avx = sse41 | (1u << 27) | (1u << 28);
  static SlotCpu cpu;
  cpu.ecx = slot == SLOT_AVX ? avx : slot == SLOT_SSE41 ? sse41 : 0;
  select_processor_slot_using(CpuidSource{SlotCpu::query, SlotCpu::xcr0, &cpu});
}

std::vector<float> random_floats(int n) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v) x = value(rng);
  return v;
}

// Operands packed, n x n.
struct Square {
  int n;
  std::vector<float> a, b, d;
  explicit Square(int size)
      : n(size), a(random_floats(size * size)), b(random_floats(size * size)), d(size * size) {}
};

enum Op { kTimes, kTimesTransposed, kTransposedTimes, kTransposedVector };

void run(Op op, Square& s) {
  const int row = 4 * s.n;
  switch (op) {
    case kTimes:
      mul_matrix_f32(s.a.data(), row, 4, s.n, s.n, s.b.data(), row, 4, s.n, s.n, s.d.data(), row,
                     4);
      break;
    case kTimesTransposed:
      mul_matrix_transposed_f32(s.a.data(), row, 4, s.n, s.n, s.b.data(), row, 4, s.n, s.n,
                                s.d.data(), row, 4);
      break;
    case kTransposedTimes:
      mul_transposed_matrix_f32(s.a.data(), row, 4, s.n, s.n, s.b.data(), row, 4, s.n, s.n,
                                s.d.data(), row, 4);
      break;
    case kTransposedVector:
      mul_transposed_vector_f32(s.a.data(), row, 4, s.n, s.n, s.b.data(), 4, s.n, s.d.data(), 4);
      break;
  }
}

// The naive loop of each product: one scalar sum per element.
void run_naive(Op op, Square& s) {
  const int n = s.n;
  const float* a = s.a.data();
  const float* b = s.b.data();
  const int cols = op == kTransposedVector ? 1 : n;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < cols; ++j) {
      float sum = 0.0f;
      for (int l = 0; l < n; ++l) {
        switch (op) {
          case kTimes:
            sum += a[i * n + l] * b[l * n + j];
            break;
          case kTimesTransposed:
            sum += a[i * n + l] * b[j * n + l];
            break;
          case kTransposedTimes:
            sum += a[l * n + i] * b[l * n + j];
            break;
          case kTransposedVector:
            sum += a[l * n + i] * b[l];
            break;
        }
      }
      s.d[i * cols + j] = sum;
    }
  }
}

// Arguments: operation, size, slot (-1 for the naive loop).
void BM_product(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  Square s(static_cast<int>(state.range(1)));
  const int slot = static_cast<int>(state.range(2));
  if (slot >= 0) use_slot(slot);
  for (auto _ : state) {
    if (slot >= 0) {
      run(op, s);
    } else {
      run_naive(op, s);
    }
    benchmark::DoNotOptimize(s.d.data());
    benchmark::ClobberMemory();
  }
  select_processor_slot();
}

void product_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"op", "n", "slot"});
  for (int op : {kTimes, kTimesTransposed, kTransposedTimes, kTransposedVector})
    for (int n : {8, 64})
      for (int slot : {-1, SLOT_BASE, SLOT_AVX}) b->Args({op, n, slot});
}
BENCHMARK(BM_product)->Apply(product_args);

// 16 blocks of 8 x 8 times one 8 x 8 transform (one separable pass of a group).
void BM_array_transposed(benchmark::State& state) {
  const int slot = static_cast<int>(state.range(0));
  const std::vector<float> a = random_floats(16 * 64);
  const std::vector<float> b = random_floats(64);
  std::vector<float> d(16 * 64);
  use_slot(slot);
  for (auto _ : state) {
    mul_array_transposed_f32(a.data(), 256, 32, 4, 8, 8, b.data(), 32, 4, 8, 8, d.data(), 256, 32,
                             4, 16);
    benchmark::DoNotOptimize(d.data());
    benchmark::ClobberMemory();
  }
  select_processor_slot();
}
BENCHMARK(BM_array_transposed)->ArgName("slot")->Arg(SLOT_BASE)->Arg(SLOT_AVX);

void BM_dot(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = random_floats(n);
  const std::vector<float> b = random_floats(n);
  use_slot(static_cast<int>(state.range(1)));
  float result = 0.0f;
  for (auto _ : state) {
    dot_f32(a.data(), b.data(), n, &result);
    benchmark::DoNotOptimize(result);
  }
  select_processor_slot();
}
BENCHMARK(BM_dot)->ArgNames({"n", "slot"})->ArgsProduct({{64, 4096}, {SLOT_BASE, SLOT_SSE41}});

void BM_div(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<float> a = random_floats(n);
  for (float& x : a) x += 2.0f;  // no zero divisors
  const std::vector<float> b = random_floats(n);
  std::vector<float> d(n);
  use_slot(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    div_f32(a.data(), b.data(), d.data(), n);
    benchmark::DoNotOptimize(d.data());
    benchmark::ClobberMemory();
  }
  select_processor_slot();
}
BENCHMARK(BM_div)->ArgNames({"n", "slot"})->ArgsProduct({{64, 4096}, {SLOT_BASE, SLOT_SSE41}});

// 2^22 elements (48 MiB moved by a sum, 32 MiB by a copy) and 2^24, beyond
// the last-level cache of current processors; a copy of 2^18 (1 MiB), where
// the streaming thresholds start asking the processor.
void BM_add_f32(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = random_floats(n);
  const std::vector<float> b = random_floats(n);
  std::vector<float> d(n);
  for (auto _ : state) {
    add_f32(a.data(), b.data(), d.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 12 * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_add_f32)->ArgName("n")->Arg(1 << 22)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

void BM_copy_f32(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<float> a = random_floats(n);
  std::vector<float> d(n);
  for (auto _ : state) {
    copy_f32(a.data(), d.data(), n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 8 * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_copy_f32)
    ->ArgName("n")
    ->Arg(1 << 18)
    ->Arg(1 << 22)
    ->Arg(1 << 24)
    ->Unit(benchmark::kMillisecond);

// One packed n x n transpose, through the single and the array form.
void BM_transpose(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool array = state.range(1) != 0;
  const std::vector<float> s = random_floats(n * n);
  std::vector<float> d(static_cast<std::size_t>(n) * n);
  for (auto _ : state) {
    if (array) {
      transpose_matrix_array_f32(s.data(), 4 * n * n, 4 * n, 4, n, n, d.data(), 4 * n * n, 4 * n, 4,
                                 1);
    } else {
      transpose_matrix_f32(s.data(), 4 * n, 4, n, n, d.data(), 4 * n, 4);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_transpose)
    ->ArgNames({"n", "array"})
    ->ArgsProduct({{200, 1024}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// 1024 packed n x n blocks transposed at once, as a group enters or leaves.
void BM_transpose_squares(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int count = 1024;
  const std::vector<float> s = random_floats(n * n * count);
  std::vector<float> d(s.size());
  for (auto _ : state) {
    transpose_matrix_array_f32(s.data(), 4 * n * n, 4 * n, 4, n, n, d.data(), 4 * n * n, 4 * n, 4,
                               count);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_transpose_squares)
    ->ArgName("n")
    ->Arg(4)
    ->Arg(6)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
