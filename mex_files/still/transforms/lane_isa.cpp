#include "lane_isa.h"

#include <cpuid.h>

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
  if (!(c & bit_OSXSAVE) || !(c & bit_AVX)) return LaneIsa::kBaseline;
  const unsigned long long states = enabled_states();
  if ((states & 0x6) != 0x6) return LaneIsa::kBaseline;  // SSE and AVX registers
  if (__get_cpuid_max(0, nullptr) < 7) return LaneIsa::kBaseline;
  __cpuid_count(7, 0, a, b, c, d);
  if (!(b & bit_AVX2)) return LaneIsa::kBaseline;
  // Opmask and both halves of the 512-bit registers.
  if ((b & bit_AVX512F) && (states & 0xE6) == 0xE6) return LaneIsa::kAvx512;
  return LaneIsa::kAvx2;
}

}  // namespace

LaneIsa lane_isa() {
  static const LaneIsa isa = detect();
  return isa;
}

}  // namespace cofil
