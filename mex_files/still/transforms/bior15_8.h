// Hard-wired 8-point three-level biorthogonal 1.5 transform pair and its use on a row-major
// 8 x 8 block (rows, then columns). Inline so the fixed 8 x 8 filters get butterflies with
// constant bounds instead of matrix products; the operation order is part of the results.
#ifndef COFIL_TRANSFORMS_BIOR15_8_H
#define COFIL_TRANSFORMS_BIOR15_8_H

inline constexpr float kBior15S = 0x1.6a09e6p-1f;      // 0x3F3504F3, Haar factor of every level
inline constexpr float kBior15Alpha = 0x1.560a7p-4f;   // 0x3DAB0538, analysis outer taps
inline constexpr float kBior15Beta = 0x1.f1838ap-2f;   // 0x3EF8C1C5, analysis centre taps
inline constexpr float kBior15Gamma = 0x1.749488p-1f;  // 0x3F3A4A44, synthesis approximation taps
inline constexpr float kBior15Delta = 0x1.f1cd9cp-4f;  // 0x3DF8E6CE, synthesis detail taps
static_assert(kBior15S == 0.70710677f && kBior15Alpha == 0.08350605f &&
                  kBior15Beta == 0.48585334f && kBior15Gamma == 0.7276957f &&
                  kBior15Delta == 0.121533975f,
              "biorthogonal 1.5 constants: hex and decimal forms differ");

// Finest details and the four second-level approximations shared by the two- and three-level
// forward passes; the filters wrap around the 8 values.
template <int Stride>
inline void bior15SecondLevel(const float* src, float* dst, float p[4]) {
  const float x0 = src[0], x1 = src[Stride], x2 = src[2 * Stride], x3 = src[3 * Stride];
  const float x4 = src[4 * Stride], x5 = src[5 * Stride], x6 = src[6 * Stride],
              x7 = src[7 * Stride];
  dst[4 * Stride] = (x0 - x1) * kBior15S;
  dst[5 * Stride] = (x2 - x3) * kBior15S;
  dst[6 * Stride] = (x4 - x5) * kBior15S;
  dst[7 * Stride] = (x6 - x7) * kBior15S;
  p[0] = (x0 + x1) * kBior15Beta + (((x7 + x2) - x6) - x3) * kBior15Alpha;
  p[1] = (x3 + x2) * kBior15Beta + (((x4 + x1) - x0) - x5) * kBior15Alpha;
  p[2] = (x5 + x4) * kBior15Beta + (((x6 + x3) - x2) - x7) * kBior15Alpha;
  p[3] = (x6 + x7) * kBior15Beta + (((x5 + x0) - x4) - x1) * kBior15Alpha;
  dst[2 * Stride] = p[0] - p[1];
  dst[3 * Stride] = p[2] - p[3];
}

// Synthesis from the two level-2 approximations a0, a1 and the six details, shared by the
// two- and three-level inverse passes.
template <int Stride>
inline void bior15Synthesis(float a0, float a1, const float* src, float* dst) {
  const float y2 = src[2 * Stride], y3 = src[3 * Stride], y4 = src[4 * Stride],
              y5 = src[5 * Stride], y6 = src[6 * Stride], y7 = src[7 * Stride];
  const float g0 = (a0 + y2) * kBior15Gamma;
  const float g1 = (a0 - y2) * kBior15Gamma;
  const float g2 = (y3 + a1) * kBior15Gamma;
  const float g3 = (a1 - y3) * kBior15Gamma;
  const float e0 = (y4 - y6) * kBior15Delta;
  const float e1 = (y7 - y5) * kBior15Delta;
  dst[0] = (y4 + g0) * kBior15S + e1;
  dst[Stride] = (g0 - y4) * kBior15S + e1;
  dst[2 * Stride] = (g1 + y5) * kBior15S + e0;
  dst[3 * Stride] = (g1 - y5) * kBior15S + e0;
  dst[4 * Stride] = (g2 + y6) * kBior15S - e1;
  dst[5 * Stride] = (g2 - y6) * kBior15S - e1;
  dst[6 * Stride] = (g3 + y7) * kBior15S - e0;
  dst[7 * Stride] = (g3 - y7) * kBior15S - e0;
}

template <int Stride>
inline void forBior15Pass(const float* src, float* dst) {
  float p[4];
  bior15SecondLevel<Stride>(src, dst, p);
  const float u = (p[2] + p[3]) * kBior15S;
  const float v = (p[0] + p[1]) * kBior15S;
  dst[0] = u + v;
  dst[Stride] = u - v;
}

template <int Stride>
inline void invBior15Pass(const float* src, float* dst) {
  const float y0 = src[0], y1 = src[Stride];
  bior15Synthesis<Stride>((y0 - y1) * kBior15S, (y0 + y1) * kBior15S, src, dst);
}

// One row (8 consecutive values) or one column (8 values 8 apart); src and dst are distinct.
inline void forBior15Row(const float* src, float* dst) { forBior15Pass<1>(src, dst); }
inline void forBior15Col(const float* src, float* dst) { forBior15Pass<8>(src, dst); }
inline void invBior15Row(const float* src, float* dst) { invBior15Pass<1>(src, dst); }
inline void invBior15Col(const float* src, float* dst) { invBior15Pass<8>(src, dst); }

// W.X.W^T: spectrum element 8k + l has vertical index k and horizontal index l.
inline void forBior15_8x8(const float* block, float* spectrum) {
  float rows[64];
  for (int r = 0; r < 8; ++r) forBior15Row(block + 8 * r, rows + 8 * r);
  for (int c = 0; c < 8; ++c) forBior15Col(rows + c, spectrum + c);
}

// W^-1.S.W^-T, the exact reverse order of forBior15_8x8.
inline void invBior15_8x8(const float* spectrum, float* block) {
  float cols[64];
  for (int c = 0; c < 8; ++c) invBior15Col(spectrum + c, cols + c);
  for (int r = 0; r < 8; ++r) invBior15Row(cols + 8 * r, block + 8 * r);
}

#endif  // COFIL_TRANSFORMS_BIOR15_8_H
