// Two-level form of the 8-point biorthogonal 1.5 transform pair (the three-level passes
// without their last level) and its use on a row-major 8 x 8 block. Coefficient order:
// y0, y1 level-2 approximations, y2, y3 level-2 details, y4 ... y7 finest details.
#ifndef COFIL_TRANSFORMS_BIOR15_2LEVEL_8_H
#define COFIL_TRANSFORMS_BIOR15_2LEVEL_8_H

#include "bior15_8.h"

template <int Stride>
inline void forBior15L2Pass(const float* src, float* dst) {
  float p[4];
  bior15SecondLevel<Stride>(src, dst, p);
  dst[0] = p[0] + p[1];
  dst[Stride] = p[2] + p[3];
}

template <int Stride>
inline void invBior15L2Pass(const float* src, float* dst) {
  bior15Synthesis<Stride>(src[0], src[Stride], src, dst);
}

// One row (8 consecutive values) or one column (8 values 8 apart); src and dst are distinct.
inline void forBior15L2Row(const float* src, float* dst) { forBior15L2Pass<1>(src, dst); }
inline void forBior15L2Col(const float* src, float* dst) { forBior15L2Pass<8>(src, dst); }
inline void invBior15L2Row(const float* src, float* dst) { invBior15L2Pass<1>(src, dst); }
inline void invBior15L2Col(const float* src, float* dst) { invBior15L2Pass<8>(src, dst); }

// F.B.F^T: rows into a temporary, then columns into the spectrum.
inline void forBior15L2_8x8(const float* block, float* spectrum) {
  float rows[64];
  for (int r = 0; r < 8; ++r) forBior15L2Row(block + 8 * r, rows + 8 * r);
  for (int c = 0; c < 8; ++c) forBior15L2Col(rows + c, spectrum + c);
}

// F^-1.S.F^-T: columns into a temporary, then rows into the block.
inline void invBior15L2_8x8(const float* spectrum, float* block) {
  float cols[64];
  for (int c = 0; c < 8; ++c) invBior15L2Col(spectrum + c, cols + c);
  for (int r = 0; r < 8; ++r) invBior15L2Row(cols + 8 * r, block + 8 * r);
}

#endif  // COFIL_TRANSFORMS_BIOR15_2LEVEL_8_H
