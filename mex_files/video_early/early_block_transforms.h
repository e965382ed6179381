// The fixed two-level biorthogonal 1.5 transform of 8 x 8 blocks as a block
// transform of the temporal engine: rows then columns forward, columns then
// rows back.
#pragma once

#include "bior15_2level_8.h"

namespace cofil::video {

struct Bior15L2BlockTransform {
  static constexpr int kSize = 8;
  int size() const { return 8; }
  void forward(const float* B, float* S) const { forBior15L2_8x8(B, S); }
  void inverse(const float* S, float* Y) const { invBior15L2_8x8(S, Y); }
};

}  // namespace cofil::video
