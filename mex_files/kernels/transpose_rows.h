// Internal: transposing packed source rows, in chunks of rows, with ordinary
// stores or with stores that write around the cache.
#pragma once

#include "data_cache_size.h"
#include "strided_access.h"

namespace cofil::kernels::detail {

// D(i, j) = S(j, i) for i < width, j < height, where S holds packed rows of
// width floats s_stride1 bytes apart and D packed rows d_stride1 bytes apart.
// A non-zero force always streams; otherwise only transposes larger than the
// data cache (asked through cache_size) do. The bit patterns written are the
// same either way.
void transpose_rows_chunked(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d,
                            std::ptrdiff_t d_stride1, int width, int height, int force,
                            int (*cache_size)(int*) = data_cache_size);

// Whether transpose_rows_chunked writes around the cache for these arguments.
bool chunked_transpose_streams(MutableBytes d, int width, int height, int force,
                               int (*cache_size)(int*));

// Whether the ordinary stores move 4 x 4 tiles: S and its row step 8-byte
// aligned, D and its row step 16-byte aligned.
bool transposes_in_tiles(Bytes s, std::ptrdiff_t s_stride1, MutableBytes d,
                         std::ptrdiff_t d_stride1);

// The forcing flag with which an array transpose of count packed matrices of
// width x height floats calls transpose_rows_chunked: 1 when the bytes read
// plus written exceed 131072 and three quarters of the data cache (asked
// through cache_size only then). Square sizes 3 to 6 are the straight-line
// cases and never stream.
int array_transpose_force(int width, int height, int count, int (*cache_size)(int*));

}  // namespace cofil::kernels::detail
