// 2-D block transform policies: the caller's matrix pair (any size) and the
// fixed 8 x 8 transforms. Blocks and spectra are row-major; the caller's
// matrices are column-major. kSize is 0 for a size known only at run time.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "bior15_2level_8.h"
#include "bior15_8.h"
#include "dct8x8.h"
#include "wide_forms.h"

namespace cofil {

// out[c] = sum_j coeff[j * coeff_stride]·rows[j * n + c] for c < n, j ascending from the
// j = 0 product: one sum per output, the outputs side by side. kN > 0 fixes n.
template <int kN>
COFIL_BODY void combine_rows(const float* __restrict rows, const float* __restrict coeff,
                             size_t coeff_stride, int n_runtime, float* __restrict out) {
  if constexpr (kN == 8) {
    Lanes8 acc, row;
    std::memcpy(&row, rows, sizeof row);
    acc = coeff[0] * row;
    for (int j = 1; j < 8; ++j) {
      std::memcpy(&row, rows + j * 8, sizeof row);
      acc = acc + coeff[j * coeff_stride] * row;
    }
    std::memcpy(out, &acc, sizeof acc);
    return;
  }
  const int n = kN ? kN : n_runtime;
  const float c0 = coeff[0];
  for (int c = 0; c < n; ++c) out[c] = c0 * rows[c];
  for (int j = 1; j < n; ++j) {
    const float cj = coeff[j * coeff_stride];
    const float* row = rows + j * n;
    for (int c = 0; c < n; ++c) out[c] += cj * row[c];
  }
}

// Spectrum S = T·B·Tᵀ and block Y = Pᵀ·S·P, every sum in ascending index order
// starting from its first product. kN > 0 fixes the size at compile time (same
// arithmetic, constant loop bounds).
template <int kN>
class MatrixBlockTransformOf {
 public:
  static constexpr int kSize = kN;

  MatrixBlockTransformOf(int n, const float* fwd, const float* inv)
      : n_(n), T_(fwd), P_(inv), Pt_(static_cast<size_t>(n) * n), X_(static_cast<size_t>(n) * n) {
    // Row-major copy of P, so the products of a row run along contiguous memory.
    for (int k = 0; k < n; ++k)
      for (int b = 0; b < n; ++b) Pt_[k * n + b] = P_[k + b * n];
  }

  int size() const { return kN ? kN : n_; }

  COFIL_BODY void forward(const float* B, float* S) {
    const int n = size();
    float* X = X_.data();
    // X[a][c] = sum_b B[a][b]·T(c, b): T's columns are the rows combined.
    for (int a = 0; a < n; ++a) combine_rows<kN>(T_, B + a * n, 1, n, X + a * n);
    // S[r][c] = sum_a T(r, a)·X[a][c]
    for (int r = 0; r < n; ++r) combine_rows<kN>(X, T_ + r, n, n, S + r * n);
  }

  COFIL_BODY void inverse(const float* S, float* Y) {
    const int n = size();
    float* Z = X_.data();
    // Z[a][c] = sum_k S[k][c]·P(k, a)
    for (int a = 0; a < n; ++a) combine_rows<kN>(S, P_ + a * n, 1, n, Z + a * n);
    // Y[a][b] = sum_k Z[a][k]·P(k, b)
    for (int a = 0; a < n; ++a) combine_rows<kN>(Pt_.data(), Z + a * n, 1, n, Y + a * n);
  }

  // The block of inverse() stored column by column (Yt[b·n + a] = Y[a][b]), from
  // the same products and sums, for the column-major image.
  COFIL_BODY void inverse_columns(const float* S, float* Yt) {
    const int n = size();
    float* Zt = X_.data();
    // Zt[c][a] = Z[a][c] = sum_k S[k][c]·P(k, a)
    for (int c = 0; c < n; ++c) combine_rows<kN>(Pt_.data(), S + c, n, n, Zt + c * n);
    // Yt[b][a] = Y[a][b] = sum_k Z[a][k]·P(k, b)
    for (int b = 0; b < n; ++b) combine_rows<kN>(Zt, P_ + b * n, 1, n, Yt + b * n);
  }

 private:
  int n_;
  const float* T_;
  const float* P_;
  std::vector<float> Pt_;
  std::vector<float> X_;
};

using MatrixBlockTransform = MatrixBlockTransformOf<0>;
using MatrixBlockTransform8 = MatrixBlockTransformOf<8>;

// Fixed three-level biorthogonal 1.5 transform of 8 x 8 blocks.
struct Bior15BlockTransform {
  static constexpr int kSize = 8;
  int size() const { return 8; }
  void forward(const float* B, float* S) const { forBior15_8x8(B, S); }
  void inverse(const float* S, float* Y) const { invBior15_8x8(S, Y); }
};

// Fixed two-level biorthogonal 1.5 transform of 8 x 8 blocks: rows then
// columns forward, columns then rows back.
struct Bior15L2BlockTransform {
  static constexpr int kSize = 8;
  int size() const { return 8; }
  void forward(const float* B, float* S) const { forBior15L2_8x8(B, S); }
  void inverse(const float* S, float* Y) const { invBior15L2_8x8(S, Y); }
};

// Fixed orthonormal DCT-II of 8 x 8 blocks.
struct Dct8BlockTransform {
  static constexpr int kSize = 8;
  int size() const { return 8; }
  void forward(const float* B, float* S) const { forDCT8x8(B, S); }
  void inverse(const float* S, float* Y) const { invDCT8x8(S, Y); }
};

}  // namespace cofil
