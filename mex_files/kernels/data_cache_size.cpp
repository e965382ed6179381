// The largest data or unified cache of the processor, from the deterministic
// cache parameters (leaf 4) or, on processors without them, from the cache
// descriptors of leaf 2. Only "GenuineIntel" processors are asked.
#include "data_cache_size.h"

#include <climits>
#include <cstdint>

#include "cache_descriptors.h"
#include "kernel_status.h"

namespace cofil::kernels {
namespace {

struct CacheResult {
  int status;
  int size;
};

CacheResult from_parameters(const CpuidSource& source) {
  std::int64_t largest = 0;
  for (std::uint32_t i = 0; i < 32; ++i) {
    std::uint32_t r[4];
    if (!source.cpuid(source.context, 4, i, r)) break;
    const std::uint32_t type = r[0] & 0x1F;
    if (type == 0) break;
    if (type == 2) continue;  // instruction cache
    const std::int64_t ways = (r[1] >> 22) + 1;
    const std::int64_t partitions = ((r[1] >> 12) & 0x3FF) + 1;
    const std::int64_t line = (r[1] & 0xFFF) + 1;
    const std::int64_t sets = static_cast<std::int64_t>(r[2]) + 1;
    const std::int64_t size = ways * partitions * line * sets;
    if (size > largest) largest = size;
  }
  if (largest == 0) return {KS_CACHE_UNKNOWN, 0};
  return {KS_OK, largest > INT_MAX ? INT_MAX : static_cast<int>(largest)};
}

CacheResult from_descriptors(const CpuidSource& source) {
  const int size = detail::leaf2_cache_bytes(source);
  return size == 0 ? CacheResult{KS_CACHE_UNKNOWN, 0} : CacheResult{KS_OK, size};
}

CacheResult compute(const CpuidSource& source) {
  const std::uint32_t highest = detail::intel_highest_leaf(source);
  if (highest < 2) return {KS_NOT_SUPPORTED, 0};
  return highest >= 4 ? from_parameters(source) : from_descriptors(source);
}

}  // namespace

int data_cache_size(int* out) {
  // Status and size, computed on the first call with somewhere to write.
  static bool known = false;
  static CacheResult cached{KS_NOT_SUPPORTED, 0};
  if (!out) return KS_NULL_POINTER;
  if (!known) {
    cached = compute(hardware_cpuid());
    known = true;
  }
  *out = cached.size;
  return cached.status;
}

int data_cache_size_using(const CpuidSource& source, int* out) {
  if (!out) return KS_NULL_POINTER;
  const CacheResult result = compute(source);
  *out = result.size;
  return result.status;
}

}  // namespace cofil::kernels
