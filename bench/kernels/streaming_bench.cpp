// The stores that write around the cache against the ordinary stores, on
// this processor: the fills and the copy with a made-up "GenuineIntel"
// processor that lists a 4 MiB cache (streaming) or another vendor's
// (ordinary), and a 1024 x 1024 transpose with streaming forced or not.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel_set.h"
#include "transpose_rows.h"

namespace {

using namespace cofil::kernels;

// Leaf 0 names the vendor; leaf 2 lists one 4 MiB cache; leaf 4 one core.
struct ListingCpu {
  const char* vendor;
  static bool query(const void* context, std::uint32_t leaf, std::uint32_t, std::uint32_t r[4]) {
    r[0] = r[1] = r[2] = r[3] = 0;
    if (leaf == 0) {
      const char* v = static_cast<const ListingCpu*>(context)->vendor;
      r[0] = 4;
      std::memcpy(&r[1], v, 4);
      std::memcpy(&r[3], v + 4, 4);
      std::memcpy(&r[2], v + 8, 4);
    }
    if (leaf == 2) r[0] = 0x00002901u;
    return leaf <= 4;
  }
  static std::uint64_t xcr0(const void*) { return 0; }
  CpuidSource source() const { return CpuidSource{query, xcr0, this}; }
};

const ListingCpu kIntel{"GenuineIntel"};
const ListingCpu kOther{"AuthenticAMD"};

constexpr int kElements = 1 << 22;

enum Op { kZero, kSet, kCopy };

// Arguments: operation, streaming (1) or not (0).
void BM_fill_or_copy(benchmark::State& state) {
  const Op op = static_cast<Op>(state.range(0));
  const CpuidSource cpu = state.range(1) ? kIntel.source() : kOther.source();
  const std::vector<float> s(kElements, 0.5f);
  std::vector<float> d(kElements);
  for (auto _ : state) {
    switch (op) {
      case kZero:
        zero_bytes_using(cpu, d.data(), 4 * kElements);
        break;
      case kSet:
        set_f32_using(cpu, 0.25f, d.data(), kElements);
        break;
      case kCopy:
        copy_f32_using(cpu, s.data(), d.data(), kElements);
        break;
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_fill_or_copy)
    ->ArgNames({"op", "streaming"})
    ->ArgsProduct({{kZero, kSet, kCopy}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_transpose_rows_forced(benchmark::State& state) {
  const int n = 1024;
  const std::vector<float> s(static_cast<std::size_t>(n) * n, 0.5f);
  std::vector<float> d(s.size());
  const int force = static_cast<int>(state.range(0));
  for (auto _ : state) {
    detail::transpose_rows_chunked(reinterpret_cast<const unsigned char*>(s.data()), 4 * n,
                                   reinterpret_cast<unsigned char*>(d.data()), 4 * n, n, n, force);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_transpose_rows_forced)
    ->ArgName("force")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
