// The most 4-byte elements one working buffer of the block matcher or the
// group processor holds: what one block of the kernel set's allocator holds.
// The gateways refuse inputs whose buffers would be larger, and the cores
// count every buffer size in 64 bits against the same limit, so that a size
// the checks accept can fail only for lack of memory.
#pragma once

#include <cstdint>
#include <new>

#include "vector_ops.h"

namespace cofil::group_tools {

constexpr std::int64_t kMaxBufferWords = kernels::kMaxBlockWords;

// count elements (0 or more) fit one buffer.
constexpr bool fits_buffer(std::int64_t count) { return count >= 0 && count <= kMaxBufferWords; }

// count as the int size of one buffer; std::bad_alloc when it does not fit,
// as the allocator would refuse it.
inline int buffer_size(std::int64_t count) {
  if (!fits_buffer(count)) throw std::bad_alloc();
  return static_cast<int>(count);
}

}  // namespace cofil::group_tools
