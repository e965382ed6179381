// Processor identification for the kernel set: the feature query (CPUID and
// XGETBV behind an injectable source) and the processor slot that picks the
// per-processor variants of the kernels.
#pragma once

#include <cstdint>

namespace cofil::kernels {

// Processor slots; the first feature set that the processor has wins, in the
// order AVX, SSE4.1, SSSE3 with MOVBE, SSSE3, SSE3, base.
constexpr int SLOT_BASE = 0;
constexpr int SLOT_SSE3 = 1;
constexpr int SLOT_SSSE3 = 2;
constexpr int SLOT_SSSE3_MOVBE = 3;
constexpr int SLOT_SSE41 = 4;
constexpr int SLOT_AVX = 5;

// Where the processor's identification comes from. Tests inject a made-up
// processor; `hardware_cpuid` answers from the processor that runs the code.
struct CpuidSource {
  // Fills regs with eax, ebx, ecx, edx of CPUID(leaf, subleaf); false when the
  // query is not available (no CPUID, or a leaf above the highest one).
  bool (*cpuid)(const void* context, std::uint32_t leaf, std::uint32_t subleaf,
                std::uint32_t regs[4]);
  // Extended control register 0; asked only when CPUID reports OSXSAVE.
  std::uint64_t (*xgetbv)(const void* context);
  const void* context;
};

const CpuidSource& hardware_cpuid();

// Bits of `cpu_feature_mask`.
constexpr std::uint32_t FEATURE_SSE3 = 1u << 0;
constexpr std::uint32_t FEATURE_SSSE3 = 1u << 1;
constexpr std::uint32_t FEATURE_SSE41 = 1u << 2;
constexpr std::uint32_t FEATURE_MOVBE = 1u << 3;
constexpr std::uint32_t FEATURE_AVX = 1u << 4;  // AVX and the OS saves the AVX state
constexpr std::uint32_t FEATURE_GENUINE_INTEL = 1u << 5;

// Reads the feature bits from a source; KS_NOT_SUPPORTED when the source
// cannot answer leaves 0 and 1 (mask 0 then).
int query_cpu_features(const CpuidSource& source, std::uint32_t* mask);

// Sets the processor slot from the processor's features (queried once, then
// cached) and returns KS_OK, KS_UNKNOWN_VENDOR, KS_NOT_SUPPORTED (base slot:
// no optimised feature set) or the failure of the query (base slot).
int select_processor_slot();

// The same selection from an injected source, without the cache.
int select_processor_slot_using(const CpuidSource& source);

// The slot in use; SLOT_BASE until the first selection.
int processor_slot();

}  // namespace cofil::kernels
