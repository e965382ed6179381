// The feature query behind the processor slot, and the slot itself.
#include "processor_slot.h"

#include <cpuid.h>

#include <cstring>

#include "kernel_status.h"

namespace cofil::kernels {
namespace {

// Leaf 0 (the highest standard leaf and the vendor) and the highest extended
// leaf, read once: the processor does not change under a loaded module, the
// large fills and copies ask for the vendor on every call, and each CPUID can
// cost microseconds under a hypervisor.
struct FixedLeaves {
  std::uint32_t leaf0[4];
  unsigned highest_extended;
};

const FixedLeaves& fixed_leaves() {
  static const FixedLeaves leaves = [] {
    FixedLeaves f{};
    __cpuid(0, f.leaf0[0], f.leaf0[1], f.leaf0[2], f.leaf0[3]);
    f.highest_extended = __get_cpuid_max(0x80000000u, nullptr);
    return f;
  }();
  return leaves;
}

bool hardware_query(const void*, std::uint32_t leaf, std::uint32_t subleaf, std::uint32_t regs[4]) {
  const FixedLeaves& fixed = fixed_leaves();
  const unsigned highest = (leaf & 0x80000000u) ? fixed.highest_extended : fixed.leaf0[0];
  if (highest == 0 || leaf > highest) return false;
  if (leaf == 0) {
    std::memcpy(regs, fixed.leaf0, sizeof fixed.leaf0);
    return true;
  }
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
