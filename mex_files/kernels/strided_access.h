// Internal: element access through byte offsets, and the argument checks
// shared by the matrix operations. Loads and stores go through memcpy so that
// any base address is served without assuming more alignment than it has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace cofil::kernels::detail {

using Bytes = const unsigned char*;
using MutableBytes = unsigned char*;

// Offsets are formed in pointer-width arithmetic: where the callers keep them
// within the signed 32-bit range (as they must) this changes nothing.
inline std::ptrdiff_t offset(int index, int stride) {
  return static_cast<std::ptrdiff_t>(index) * stride;
}

inline float load_f32(Bytes p) {
  float v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store_f32(MutableBytes p, float v) { std::memcpy(p, &v, sizeof v); }

inline std::uint32_t load_bits(Bytes p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store_bits(MutableBytes p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

inline Bytes bytes(const float* p) { return reinterpret_cast<Bytes>(p); }
inline MutableBytes bytes(float* p) { return reinterpret_cast<MutableBytes>(p); }

inline bool all_positive(std::initializer_list<int> sizes) {
  for (int s : sizes) {
    if (s < 1) return false;
  }
  return true;
}

// A byte stride must be a positive multiple of the element size.
inline bool all_valid_strides(std::initializer_list<int> strides) {
  for (int s : strides) {
    if (s <= 0 || s % 4 != 0) return false;
  }
  return true;
}

}  // namespace cofil::kernels::detail
