// The vendor check and the leaf-2 cache descriptors shared by the data-cache
// size and the streaming thresholds of the vector operations.
#include "cache_descriptors.h"

#include <cstring>

namespace cofil::kernels::detail {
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

}  // namespace

std::uint32_t intel_highest_leaf(const CpuidSource& source) {
  std::uint32_t r[4];
  if (!source.cpuid(source.context, 0, 0, r)) return 0;
  // The vendor string is ebx, edx, ecx of leaf 0.
  char vendor[12];
  std::memcpy(vendor, &r[1], 4);
  std::memcpy(vendor + 4, &r[3], 4);
  std::memcpy(vendor + 8, &r[2], 4);
  return std::memcmp(vendor, "GenuineIntel", 12) == 0 ? r[0] : 0;
}

int leaf2_cache_bytes(const CpuidSource& source) {
  std::uint32_t r[4];
  if (!source.cpuid(source.context, 2, 0, r) || (r[0] & 0xFF) != 1) return 0;
  bool present[256] = {};
  for (int k = 0; k < 4; ++k) {
    if (r[k] & 0x80000000u) continue;
    // The lowest byte of eax is the iteration count, not a descriptor.
    for (int byte = k == 0 ? 1 : 0; byte < 4; ++byte) present[(r[k] >> (8 * byte)) & 0xFF] = true;
  }
  for (const CacheDescriptor& d : kDescriptors) {
    if (present[d.code]) return d.kib * 1024;
  }
  return 0;
}

int cores_sharing_cache(const CpuidSource& source) {
  std::uint32_t r[4];
  if (!source.cpuid(source.context, 4, 0, r)) return 1;
  return static_cast<int>(r[0] >> 26) + 1;
}

}  // namespace cofil::kernels::detail
