// Helpers of the kernel tests: strided operands in canary-filled buffers, a
// made-up processor for the feature query, and forcing a processor slot.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kernel_set.h"

namespace cofil::kernels::testing {

constexpr std::uint32_t kCanary = 0xDEADBEEFu;

inline std::uint32_t bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline float from_bits(std::uint32_t b) {
  float v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// x86 arithmetic on NaNs, written out so that the models do not depend on how
// the compiler orders the operands of * and +: a NaN operand gives its own
// NaN, quieted, and of two NaNs the left (first) one wins.
inline float quieted(float v) { return from_bits(bits(v) | 0x00400000u); }

inline float mul_left_first(float x, float y) {
  if (std::isnan(x)) return quieted(x);
  if (std::isnan(y)) return quieted(y);
  return x * y;
}

inline float add_left_first(float x, float y) {
  if (std::isnan(x)) return quieted(x);
  if (std::isnan(y)) return quieted(y);
  return x + y;
}

// Pairs of NaNs for the left and the right operand: quiet and signalling,
// both signs, distinct payloads.
struct NanPair {
  std::uint32_t left, right;
};
inline const std::vector<NanPair>& nan_pairs() {
  static const std::vector<NanPair> pairs = {
      {0x7FC00001u, 0x7FC00002u}, {0xFFC00001u, 0x7FC00002u}, {0x7FC00001u, 0xFFC00002u},
      {0x7F800001u, 0x7FC00002u}, {0x7FC00001u, 0x7F800002u}, {0xFFA00010u, 0xFF900020u},
  };
  return pairs;
}

// An array of `count` matrices of height x width floats at byte strides, in a
// buffer whose every other word holds the canary.
struct Operand {
  int width = 1, height = 1, count = 1;
  int stride0 = 0, stride1 = 0, stride2 = 4;
  std::vector<std::uint32_t> words;
  static constexpr int kLead = 4;  // canary words before the first element

  std::size_t word(int k, int r, int c) const {
    return kLead + (static_cast<std::size_t>(k) * stride0 + static_cast<std::size_t>(r) * stride1 +
                    static_cast<std::size_t>(c) * stride2) /
                       4;
  }
  float* base() { return reinterpret_cast<float*>(words.data() + kLead); }
  std::uint32_t get_bits(int k, int r, int c) const { return words[word(k, r, c)]; }
  float get(int k, int r, int c) const { return from_bits(get_bits(k, r, c)); }
  void set(int k, int r, int c, float v) { words[word(k, r, c)] = bits(v); }
  std::vector<bool> addressed() const {
    std::vector<bool> used(words.size(), false);
    for (int k = 0; k < count; ++k)
      for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) used[word(k, r, c)] = true;
    return used;
  }
};

// A layout with random gaps: rows padded, element strides of 4, 8 or 12
// bytes, sometimes column-major (rows adjacent, elements apart).
inline Operand make_operand(std::mt19937& rng, int width, int height, int count, bool packed) {
  Operand op;
  op.width = width;
  op.height = height;
  op.count = count;
  std::uniform_int_distribution<int> pad(0, 3);
  std::uniform_int_distribution<int> elem(1, 3);
  if (packed || rng() % 3 != 0) {
    op.stride2 = packed ? 4 : 4 * elem(rng);
    op.stride1 = width * op.stride2 + 4 * pad(rng);
    op.stride0 = height * op.stride1 + 4 * pad(rng);
  } else {
    op.stride1 = 4 * elem(rng);
    op.stride2 = height * op.stride1 + 4 * pad(rng);
    op.stride0 = width * op.stride2 + 4 * pad(rng);
  }
  const std::size_t last = op.word(count - 1, height - 1, width - 1);
  op.words.assign(last + 1 + Operand::kLead, kCanary);
  return op;
}

inline void fill_random(Operand& op, std::mt19937& rng) {
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (int k = 0; k < op.count; ++k)
    for (int r = 0; r < op.height; ++r)
      for (int c = 0; c < op.width; ++c) op.set(k, r, c, value(rng));
}

// Every word outside the addressed elements still holds the canary.
inline ::testing::AssertionResult gaps_untouched(const Operand& op) {
  const std::vector<bool> used = op.addressed();
  for (std::size_t i = 0; i < op.words.size(); ++i) {
    if (!used[i] && op.words[i] != kCanary) {
      return ::testing::AssertionFailure() << "gap word " << i << " overwritten";
    }
  }
  return ::testing::AssertionSuccess();
}

// A made-up processor answering CPUID and XGETBV.
struct FakeCpu {
  bool answers = true;
  std::uint32_t highest = 0xB;
  char vendor[13] = "GenuineIntel";
  std::uint32_t leaf1_ecx = 0;
  std::uint64_t xcr0 = 0;
  std::array<std::uint32_t, 4> leaf2{};
  std::vector<std::array<std::uint32_t, 4>> leaf4;  // sub-leaves; type 0 after them
  mutable int xgetbv_calls = 0;

  static bool query(const void* context, std::uint32_t leaf, std::uint32_t subleaf,
                    std::uint32_t regs[4]) {
    const FakeCpu& cpu = *static_cast<const FakeCpu*>(context);
    if (!cpu.answers || leaf > cpu.highest) return false;
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
    if (leaf == 0) {
      regs[0] = cpu.highest;
      std::memcpy(&regs[1], cpu.vendor, 4);
      std::memcpy(&regs[3], cpu.vendor + 4, 4);
      std::memcpy(&regs[2], cpu.vendor + 8, 4);
    } else if (leaf == 1) {
      regs[2] = cpu.leaf1_ecx;
    } else if (leaf == 2) {
      std::memcpy(regs, cpu.leaf2.data(), 16);
    } else if (leaf == 4 && subleaf < cpu.leaf4.size()) {
      std::memcpy(regs, cpu.leaf4[subleaf].data(), 16);
    }
    return true;
  }
  static std::uint64_t read_xcr0(const void* context) {
    const FakeCpu& cpu = *static_cast<const FakeCpu*>(context);
    ++cpu.xgetbv_calls;
    return cpu.xcr0;
  }
  CpuidSource source() const { return CpuidSource{query, read_xcr0, this}; }
};

// Leaf 1 ecx bits.
constexpr std::uint32_t kSse3 = 1u << 0, kSsse3 = 1u << 9, kSse41 = 1u << 19, kMovbe = 1u << 22,
                        kOsxsave = 1u << 27, kAvx = 1u << 28;

// A processor with the features of a slot (SLOT_BASE, SLOT_SSE41, SLOT_AVX).
inline FakeCpu cpu_for_slot(int slot) {
  FakeCpu cpu;
  if (slot == SLOT_SSE41) cpu.leaf1_ecx = kSse3 | kSsse3 | kSse41;
  if (slot == SLOT_AVX) {
    cpu.leaf1_ecx = kSse3 | kSsse3 | kSse41 | kOsxsave | kAvx;
    cpu.xcr0 = 0x7;
  }
  return cpu;
}

inline bool machine_runs(int slot) {
  if (slot == SLOT_AVX) return __builtin_cpu_supports("avx");
  if (slot == SLOT_SSE41) return __builtin_cpu_supports("sse4.1");
  return true;
}

// The slots that this processor can run.
inline std::vector<int> runnable_slots() {
  std::vector<int> slots;
  for (int slot : {SLOT_BASE, SLOT_SSE41, SLOT_AVX}) {
    if (machine_runs(slot)) slots.push_back(slot);
  }
  return slots;
}

// Runs the variants of one slot for the life of the object, then selects the
// slot of this machine again.
class ScopedSlot {
 public:
  explicit ScopedSlot(int slot) {
    const FakeCpu cpu = cpu_for_slot(slot);
    select_processor_slot_using(cpu.source());
  }
  ~ScopedSlot() { select_processor_slot(); }
  ScopedSlot(const ScopedSlot&) = delete;
  ScopedSlot& operator=(const ScopedSlot&) = delete;
};

// Test suites that run once for each distinct implementation.
class EverySlot : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!machine_runs(GetParam())) GTEST_SKIP() << "this processor lacks the slot's features";
    slot_.emplace(GetParam());
  }
  void TearDown() override { slot_.reset(); }

 private:
  std::optional<ScopedSlot> slot_;
};

inline std::string slot_name(const ::testing::TestParamInfo<int>& info) {
  switch (info.param) {
    case SLOT_AVX:
      return "avx";
    case SLOT_SSE41:
      return "sse41";
    default:
      return "base";
  }
}

#define COFIL_ON_EVERY_SLOT(suite)                                             \
  INSTANTIATE_TEST_SUITE_P(                                                    \
      Slots, suite,                                                            \
      ::testing::Values(cofil::kernels::SLOT_BASE, cofil::kernels::SLOT_SSE41, \
                        cofil::kernels::SLOT_AVX),                             \
      cofil::kernels::testing::slot_name)

}  // namespace cofil::kernels::testing
