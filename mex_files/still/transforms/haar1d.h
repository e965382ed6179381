// Full-depth orthonormal 1-D Haar pair applied along a group of 1, 2, 4, ..., 64 blocks.
// Output order: DC, then the details from the coarsest level to the finest; every detail is
// the first value of its pair minus the second. The results are reproduced to the bit, so the
// grouping of the additions and the place of every factor are fixed.
#ifndef COFIL_TRANSFORMS_HAAR1D_H
#define COFIL_TRANSFORMS_HAAR1D_H

#include <cstddef>

#include "lane_isa.h"

// Single-precision 2^(-L/2) for level L (element 0 is the unused level 0).
inline constexpr float haar_level_factor[6] = {1.0f,           0x1.6a09e6p-1f, 0.5f,
                                               0x1.6a09e6p-2f, 0.25f,          0x1.6a09e6p-3f};
static_assert(haar_level_factor[1] == 0.70710677f && haar_level_factor[3] == 0.35355338f &&
                  haar_level_factor[5] == 0.17677669f,
              "Haar level factors must be the single values of 2^(-L/2)");

// Forward transform of n values (n = 1, 2, 4, ..., 64) from `in` into `out` (distinct arrays).
// For n = 64 `in` is used as scratch: on return in[0..31] holds the finest details.
// Other lengths are never passed and leave `out` untouched.
void for1DHaar(float* in, float* out, int n);

// Inverse of for1DHaar. For n = 4 ... 32 `in` keeps its values pre-scaled by their level
// factors; for n = 64 it ends equal to `out`; for n = 1 and 2 it is not written.
void inv1DHaar(float* in, float* out, int n);

// The pair on `lanes` vectors of n values at once: value t of lane j at in[t * stride + j],
// and likewise in `out` (distinct from `in`, which is not written). Every lane gets the very
// operations of for1DHaar / inv1DHaar, so the same bits; the lanes only share the
// instructions. The second form names the instruction set (one the processor runs).
void for1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride);
void inv1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride);
void for1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride,
                    cofil::LaneIsa isa);
void inv1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride,
                    cofil::LaneIsa isa);

#endif  // COFIL_TRANSFORMS_HAAR1D_H
