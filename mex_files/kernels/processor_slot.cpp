// The feature query behind the processor slot, and the slot itself.
#include "processor_slot.h"

#include <cpuid.h>

#include <cstring>

#include "kernel_status.h"

namespace cofil::kernels {
namespace {

bool hardware_query(const void*, std::uint32_t leaf, std::uint32_t subleaf, std::uint32_t regs[4]) {
  // The highest leaves, asked once: the large fills and copies query the
  // processor on every call, and each CPUID can cost microseconds under a
  // hypervisor.
  static const unsigned highest_standard = __get_cpuid_max(0, nullptr);
  static const unsigned highest_extended = __get_cpuid_max(0x80000000u, nullptr);
  const unsigned highest = (leaf & 0x80000000u) ? highest_extended : highest_standard;
  if (highest == 0 || leaf > highest) return false;
  __cpuid_count(leaf, subleaf, regs[0], regs[1], regs[2], regs[3]);
  return true;
}

std::uint64_t hardware_xgetbv(const void*) {
  std::uint32_t low, high;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

constexpr CpuidSource kHardware{hardware_query, hardware_xgetbv, nullptr};

// Leaf 1, ecx.
constexpr std::uint32_t kEcxSse3 = 1u << 0;
constexpr std::uint32_t kEcxSsse3 = 1u << 9;
constexpr std::uint32_t kEcxSse41 = 1u << 19;
constexpr std::uint32_t kEcxMovbe = 1u << 22;
constexpr std::uint32_t kEcxOsxsave = 1u << 27;
constexpr std::uint32_t kEcxAvx = 1u << 28;
// XCR0: the OS saves the SSE and the upper AVX register state.
constexpr std::uint64_t kXcr0SseAvx = 0x6;

int g_slot = SLOT_BASE;

int slot_from_features(int query_status, std::uint32_t mask) {
  g_slot = SLOT_BASE;
  if (query_status != KS_OK) return query_status;
  if (mask & FEATURE_AVX) {
    g_slot = SLOT_AVX;
  } else if (mask & FEATURE_SSE41) {
    g_slot = SLOT_SSE41;
  } else if ((mask & FEATURE_SSSE3) && (mask & FEATURE_MOVBE)) {
    g_slot = SLOT_SSSE3_MOVBE;
  } else if (mask & FEATURE_SSSE3) {
    g_slot = SLOT_SSSE3;
  } else if (mask & FEATURE_SSE3) {
    g_slot = SLOT_SSE3;
  } else {
    return KS_NOT_SUPPORTED;
  }
  return (mask & FEATURE_GENUINE_INTEL) ? KS_OK : KS_UNKNOWN_VENDOR;
}

}  // namespace

const CpuidSource& hardware_cpuid() { return kHardware; }

int query_cpu_features(const CpuidSource& source, std::uint32_t* mask) {
  *mask = 0;
  std::uint32_t vendor[4];
  std::uint32_t features[4];
  if (!source.cpuid(source.context, 0, 0, vendor) || vendor[0] < 1 ||
      !source.cpuid(source.context, 1, 0, features)) {
    return KS_NOT_SUPPORTED;
  }
  const std::uint32_t ecx = features[2];
  std::uint32_t m = 0;
  if (ecx & kEcxSse3) m |= FEATURE_SSE3;
  if (ecx & kEcxSsse3) m |= FEATURE_SSSE3;
  if (ecx & kEcxSse41) m |= FEATURE_SSE41;
  if (ecx & kEcxMovbe) m |= FEATURE_MOVBE;
  if ((ecx & kEcxAvx) && (ecx & kEcxOsxsave) &&
      (source.xgetbv(source.context) & kXcr0SseAvx) == kXcr0SseAvx) {
    m |= FEATURE_AVX;
  }
  // The vendor string is ebx, edx, ecx of leaf 0.
  char name[12];
  std::memcpy(name, &vendor[1], 4);
  std::memcpy(name + 4, &vendor[3], 4);
  std::memcpy(name + 8, &vendor[2], 4);
  if (std::memcmp(name, "GenuineIntel", 12) == 0) m |= FEATURE_GENUINE_INTEL;
  *mask = m;
  return KS_OK;
}

int select_processor_slot() {
  // `cpu_feature_mask`: the processor does not change under a loaded module.
  static std::uint32_t cpu_feature_mask = 0;
  static const int query_status = query_cpu_features(kHardware, &cpu_feature_mask);
  return slot_from_features(query_status, cpu_feature_mask);
}

int select_processor_slot_using(const CpuidSource& source) {
  std::uint32_t mask = 0;
  const int status = query_cpu_features(source, &mask);
  return slot_from_features(status, mask);
}

int processor_slot() { return g_slot; }

}  // namespace cofil::kernels
