/*
 * Detects once per process whether AVX2 is usable, then answers each query with the smaller of
 * that result and an adjustable cap.
 */
#include "lane_isa.h"

#include <cpuid.h>

#include <algorithm>
#include <atomic>

namespace cofil {
namespace {

// XCR0: which register states the operating system saves on a context switch.
unsigned long long enabled_states() {
  unsigned lo, hi;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<unsigned long long>(hi) << 32) | lo;
}

LaneIsa detect() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return LaneIsa::kBaseline;
  // xgetbv is an invalid instruction unless OSXSAVE is set, so this test must come before
  // enabled_states().
  if (!(c & bit_OSXSAVE) || !(c & bit_AVX)) return LaneIsa::kBaseline;
  const unsigned long long states = enabled_states();
  if ((states & 0x6) != 0x6) return LaneIsa::kBaseline;  // SSE and AVX registers
  if (__get_cpuid_max(0, nullptr) < 7) return LaneIsa::kBaseline;
  __cpuid_count(7, 0, a, b, c, d);
  if (!(b & bit_AVX2)) return LaneIsa::kBaseline;
  return LaneIsa::kAvx2;
}

std::atomic<LaneIsa> cap{LaneIsa::kAvx2};

}  // namespace

LaneIsa lane_isa() {
  static const LaneIsa isa = detect();
  // min relies on kBaseline being declared before kAvx2; a cap of kAvx2 leaves the detected value
  // unchanged.
  return std::min(isa, cap.load(std::memory_order_relaxed));
}

void cap_lane_isa(LaneIsa limit) { cap.store(limit, std::memory_order_relaxed); }

}  // namespace cofil
