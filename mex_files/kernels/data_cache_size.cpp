// The largest data or unified cache of the processor, from the deterministic
// cache parameters (leaf 4) or, on processors without them, from the cache
// descriptors of leaf 2. Only "GenuineIntel" processors are asked.
#include "data_cache_size.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "kernel_status.h"

namespace cofil::kernels {
namespace {

struct CacheDescriptor {
  std::uint8_t code;
  int kib;
};

// The second- and third-level cache descriptors of leaf 2, largest first.
constexpr CacheDescriptor kDescriptors[] = {
    {0xEC, 24576}, {0xEB, 18432}, {0x4D, 16384}, {0x4C, 12288}, {0xEA, 12288}, {0x47, 8192},
    {0x4B, 8192},  {0xE4, 8192},  {0x4A, 6144},  {0x4E, 6144},  {0xDE, 6144},  {0x29, 4096},
    {0x46, 4096},  {0x49, 4096},  {0xD8, 4096},  {0xE3, 4096},  {0x48, 3072},  {0xDD, 3072},
    {0x25, 2048},  {0x45, 2048},  {0x7D, 2048},  {0x85, 2048},  {0xD2, 2048},  {0xD7, 2048},
    {0xE2, 2048},  {0xDC, 1536},  {0x23, 1024},  {0x44, 1024},  {0x78, 1024},  {0x7C, 1024},
    {0x84, 1024},  {0x87, 1024},  {0xD1, 1024},  {0xD6, 1024},  {0x22, 512},   {0x3E, 512},
    {0x43, 512},   {0x7B, 512},   {0x7F, 512},   {0x80, 512},   {0x83, 512},   {0x86, 512},
    {0xD0, 512},   {0x3D, 384},   {0x21, 256},   {0x3C, 256},   {0x3F, 256},   {0x42, 256},
    {0x7A, 256},   {0x82, 256},   {0x3A, 192},   {0x39, 128},   {0x3B, 128},   {0x41, 128},
    {0x79, 128},
};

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
  std::uint32_t r[4];
  if (!source.cpuid(source.context, 2, 0, r) || (r[0] & 0xFF) != 1) return {KS_CACHE_UNKNOWN, 0};
  bool present[256] = {};
  for (int k = 0; k < 4; ++k) {
    if (r[k] & 0x80000000u) continue;
    // The lowest byte of eax is the iteration count, not a descriptor.
    for (int byte = k == 0 ? 1 : 0; byte < 4; ++byte) present[(r[k] >> (8 * byte)) & 0xFF] = true;
  }
  for (const CacheDescriptor& d : kDescriptors) {
    if (present[d.code]) return {KS_OK, d.kib * 1024};
  }
  return {KS_CACHE_UNKNOWN, 0};
}

CacheResult compute(const CpuidSource& source) {
  std::uint32_t r[4];
  if (!source.cpuid(source.context, 0, 0, r)) return {KS_NOT_SUPPORTED, 0};
  const std::uint32_t highest = r[0];
  char vendor[12];
  std::memcpy(vendor, &r[1], 4);
  std::memcpy(vendor + 4, &r[3], 4);
  std::memcpy(vendor + 8, &r[2], 4);
  if (highest < 2 || std::memcmp(vendor, "GenuineIntel", 12) != 0) return {KS_NOT_SUPPORTED, 0};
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
