// Internal: the large fills, copies and sums that write around the cache
// (non-temporal 16-byte stores from a 16-byte boundary, ordinary stores for
// the head and the tail, then a store fence), and when each operation takes
// them. The bytes written are those of the ordinary stores.
#pragma once

#include "processor_slot.h"
#include "strided_access.h"

namespace cofil::kernels::detail {

// When each operation streams (n is the byte count of zero_bytes and the
// element count of the others). The fills and the copy ask the processor for
// its leaf-2 cache descriptors on every call, once the sizes alone allow
// streaming.
bool zero_bytes_streams(const CpuidSource& cpu, const void* dst, int n);
bool copy_f32_streams(const CpuidSource& cpu, const void* dst, int n);
bool set_f32_streams(const CpuidSource& cpu, int n);
bool add_f32_streams(const void* dst, int n);

void zero_bytes_streaming(MutableBytes dst, int n);
// 256 KiB blocks, each read one byte every 128 before it is written.
void copy_f32_streaming(Bytes src, MutableBytes dst, int n);
void set_f32_streaming(float value, MutableBytes dst, int n);
// dst must be 4-byte aligned (add_f32_streams asks for it).
void add_f32_streaming(Bytes a, Bytes b, MutableBytes dst, int n);

}  // namespace cofil::kernels::detail
