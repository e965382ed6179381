// The processor's data-cache size, which decides when a large transpose
// writes around the cache.
#pragma once

#include "processor_slot.h"

namespace cofil::kernels {

// Writes the largest data or unified cache size in bytes to *out (0 when
// unknown) and returns KS_OK, KS_NOT_SUPPORTED (not "GenuineIntel", or no
// cache leaf) or KS_CACHE_UNKNOWN; KS_NULL_POINTER for a null out. The first
// call with a non-null out computes the pair; later calls return it cached.
int data_cache_size(int* out);

// The same query from an injected source, computed on every call.
int data_cache_size_using(const CpuidSource& source, int* out);

}  // namespace cofil::kernels
