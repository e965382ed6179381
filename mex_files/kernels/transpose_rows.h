// Internal: transposing packed source rows, in chunks of rows, with ordinary
// stores or with stores that write around the cache.
#pragma once

#include "strided_access.h"

namespace cofil::kernels::detail {

// D(i, j) = S(j, i) for i < width, j < height, where S holds packed rows of
// width floats s_stride1 bytes apart and D packed rows d_stride1 bytes apart.
// A non-zero force always streams; otherwise only transposes larger than the
// data cache do. The bit patterns written are the same either way.
void transpose_rows_chunked(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d,
                            std::ptrdiff_t d_stride1, int width, int height, int force);

}  // namespace cofil::kernels::detail
