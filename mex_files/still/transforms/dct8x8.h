// Hard-wired orthonormal 8 x 8 DCT-II pair on a row-major block: a butterfly pass over the
// rows, then one over the columns in place whose outputs carry the 0.25 that makes the pair
// orthonormal. Inline so the fixed 8 x 8 filters loop with constant bounds.
#ifndef COFIL_TRANSFORMS_DCT8X8_H
#define COFIL_TRANSFORMS_DCT8X8_H

// c_i = cos(i*pi/16) in single precision.
inline constexpr float kDctC1 = 0x1.f6297cp-1f;  // 0x3F7B14BE
inline constexpr float kDctC2 = 0x1.d906bcp-1f;  // 0x3F6C835E
inline constexpr float kDctC3 = 0x1.a9b662p-1f;  // 0x3F54DB31
inline constexpr float kDctC4 = 0x1.6a09e6p-1f;  // 0x3F3504F3
inline constexpr float kDctC5 = 0x1.1c73b4p-1f;  // 0x3F0E39DA
inline constexpr float kDctC6 = 0x1.87de2ap-2f;  // 0x3EC3EF15
inline constexpr float kDctC7 = 0x1.8f8b84p-3f;  // 0x3E47C5C2
inline constexpr float kDctColumnScale = 0.25f;  // 0x3E800000
static_assert(kDctC1 == 0.98078525f && kDctC2 == 0.9238795f && kDctC3 == 0.8314696f &&
                  kDctC4 == 0.70710677f && kDctC5 == 0.55557024f && kDctC6 == 0.38268343f &&
                  kDctC7 == 0.19509032f,
              "DCT constants: hex and decimal forms differ");

// Forward 8-point pass over values `Stride` apart; every input is read before any output is
// written, so src may equal dst. With Scaled every output is multiplied by 0.25 last.
template <int Stride, bool Scaled>
inline void forDCT8Pass(const float* src, float* dst) {
  const float x0 = src[0], x1 = src[Stride], x2 = src[2 * Stride], x3 = src[3 * Stride];
  const float x4 = src[4 * Stride], x5 = src[5 * Stride], x6 = src[6 * Stride],
              x7 = src[7 * Stride];
  const float s07 = x0 + x7, s16 = x1 + x6, s25 = x2 + x5, s34 = x3 + x4;
  const float d07 = x0 - x7, d16 = x1 - x6, d25 = x2 - x5, d34 = x3 - x4;
  const float e0 = s07 + s34, e1 = s16 + s25, e2 = s16 - s25, e3 = s07 - s34;
  const float w = (d16 - d25) * kDctC4;
  const float z = (d25 + d16) * kDctC4;
  const float q1 = d34 + w, q2 = d34 - w, q3 = d07 - z, q4 = d07 + z;
  float y[8];
  y[0] = (e0 + e1) * kDctC4;
  y[4] = (e0 - e1) * kDctC4;
  y[1] = q1 * kDctC7 + q4 * kDctC1;
  y[7] = q4 * kDctC7 - q1 * kDctC1;
  y[3] = q3 * kDctC3 - q2 * kDctC5;
  y[5] = q2 * kDctC3 + q3 * kDctC5;
  y[2] = e2 * kDctC6 + e3 * kDctC2;
  y[6] = e3 * kDctC6 - e2 * kDctC2;
  for (int i = 0; i < 8; ++i) dst[i * Stride] = Scaled ? y[i] * kDctColumnScale : y[i];
}

// Inverse 8-point pass, same conventions as forDCT8Pass.
template <int Stride, bool Scaled>
inline void invDCT8Pass(const float* src, float* dst) {
  const float y0 = src[0], y1 = src[Stride], y2 = src[2 * Stride], y3 = src[3 * Stride];
  const float y4 = src[4 * Stride], y5 = src[5 * Stride], y6 = src[6 * Stride],
              y7 = src[7 * Stride];
  const float G = y1 * kDctC7 - y7 * kDctC1;
  const float H = y5 * kDctC3 - y3 * kDctC5;
  const float P = y3 * kDctC3 + y5 * kDctC5;
  const float Q = y7 * kDctC7 + y1 * kDctC1;
  const float E = (y0 + y4) * kDctC4;
  const float I = (y0 - y4) * kDctC4;
  const float J = y2 * kDctC6 - y6 * kDctC2;
  const float F = y2 * kDctC2 + y6 * kDctC6;
  const float U = ((G - H) + (Q - P)) * kDctC4;
  const float V = ((Q - P) - (G - H)) * kDctC4;
  float x[8];
  x[0] = (P + Q) + (E + F);
  x[1] = (I + J) + U;
  x[2] = (I - J) + V;
  x[3] = (G + H) + (E - F);
  x[4] = (E - F) - (G + H);
  x[5] = (I - J) - V;
  x[6] = (I + J) - U;
  x[7] = (E + F) - (P + Q);
  for (int i = 0; i < 8; ++i) dst[i * Stride] = Scaled ? x[i] * kDctColumnScale : x[i];
}

// The two passes of each direction: rows unscaled (src and dst distinct or equal), columns in
// place with the 0.25.
inline void forDCT8Row(const float* src, float* dst) { forDCT8Pass<1, false>(src, dst); }
inline void forDCT8Col(float* column) { forDCT8Pass<8, true>(column, column); }
inline void invDCT8Row(const float* src, float* dst) { invDCT8Pass<1, false>(src, dst); }
inline void invDCT8Col(float* column) { invDCT8Pass<8, true>(column, column); }

// D8.X.D8^T: spectrum element 8k + l holds vertical frequency k, horizontal frequency l.
inline void forDCT8x8(const float* block, float* spectrum) {
  for (int r = 0; r < 8; ++r) forDCT8Row(block + 8 * r, spectrum + 8 * r);
  for (int c = 0; c < 8; ++c) forDCT8Col(spectrum + c);
}

// D8^T.Y.D8.
inline void invDCT8x8(const float* spectrum, float* block) {
  for (int r = 0; r < 8; ++r) invDCT8Row(spectrum + 8 * r, block + 8 * r);
  for (int c = 0; c < 8; ++c) invDCT8Col(block + c);
}

#endif  // COFIL_TRANSFORMS_DCT8X8_H
