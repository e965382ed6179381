// Internal: what the processor's identification tells about its caches, for
// the data-cache size of the transposes and the streaming thresholds of the
// large fills and copies.
#pragma once

#include <cstdint>

#include "processor_slot.h"

namespace cofil::kernels::detail {

// The highest standard leaf of a "GenuineIntel" processor; 0 for any other
// vendor or when the processor does not answer.
std::uint32_t intel_highest_leaf(const CpuidSource& source);

// The size in bytes of the largest second- or third-level cache among the
// descriptors of leaf 2 (read only when its iteration count is 1; registers
// with bit 31 set carry none); 0 when none is listed.
int leaf2_cache_bytes(const CpuidSource& source);

// Cores that share the cache (leaf 4, sub-leaf 0: bits 31..26 of eax + 1); 1
// when leaf 4 does not answer.
int cores_sharing_cache(const CpuidSource& source);

}  // namespace cofil::kernels::detail
