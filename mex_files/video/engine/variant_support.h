// What the variant tables of both video generations share: the caller's
// matrices as transform policies, and the fingerprints of fwd_block_transform
// that name the fixed 8 x 8 transforms.
#pragma once

#include <cmath>

#include "block_transforms.h"
#include "group_transforms.h"
#include "video_params.h"

namespace cofil::video {

inline constexpr float kBior15Print = 0.20358169f;
inline constexpr float kBior15TwoLevelPrint = 1.222225f;
inline constexpr float kDctPrint = 0.804652f;

// The sums of three elements of the forward block transform T. Float addition
// is commutative, so whichever two a variant table adds first, the sum is this.
inline float bior15_print(const float* T) { return (T[2] + T[11]) + T[49]; }
inline float dct_print(const float* T) { return (T[7] + T[40]) + T[16]; }

// Strictly within 0.001; a NaN sum is never near.
inline bool near_print(float sum, float print) { return std::fabs(sum - print) < 0.001f; }

// The caller's block matrices; kN > 0 fixes the block size at compile time.
template <int kN>
MatrixBlockTransformOf<kN> caller_block_matrices(const VideoParams& p) {
  return MatrixBlockTransformOf<kN>(kN ? kN : p.block_size, p.fwd_block_transform,
                                    p.inv_block_transform);
}

inline MatrixAlongGroup caller_group_matrices(const VideoParams& p) {
  return MatrixAlongGroup{p.fwd_group_tables, p.inv_group_tables};
}

}  // namespace cofil::video
