// 2-D block transform policies: the caller's matrix pair (any size) and the
// fixed 8 x 8 transforms. Blocks and spectra are row-major; the caller's
// matrices are column-major. kSize is 0 for a size known only at run time.
#pragma once

#include <cstddef>
#include <vector>

#include "bior15_2level_8.h"
#include "bior15_8.h"
#include "dct8x8.h"

namespace cofil {

// Spectrum S = T·B·Tᵀ and block Y = Pᵀ·S·P, every sum in ascending index order
// starting from its first product. kN > 0 fixes the size at compile time (same
// arithmetic, constant loop bounds).
template <int kN>
class MatrixBlockTransformOf {
 public:
  static constexpr int kSize = kN;

  MatrixBlockTransformOf(int n, const float* fwd, const float* inv)
      : n_(n), T_(fwd), P_(inv), Pt_(static_cast<size_t>(n) * n), X_(static_cast<size_t>(n) * n) {
    // Row-major copy of P, so the last product runs along contiguous memory.
    for (int k = 0; k < n; ++k)
      for (int b = 0; b < n; ++b) Pt_[k * n + b] = P_[k + b * n];
  }

  int size() const { return kN ? kN : n_; }

  void forward(const float* B, float* S) {
    const int n = size();
    float* X = X_.data();
    // X[a][c] = sum_b B[a][b]·T(c, b)
    for (int a = 0; a < n; ++a) {
      float* x = X + a * n;
      const float b0 = B[a * n];
      for (int c = 0; c < n; ++c) x[c] = b0 * T_[c];
      for (int b = 1; b < n; ++b) {
        const float bab = B[a * n + b];
        const float* t = T_ + b * n;
        for (int c = 0; c < n; ++c) x[c] += bab * t[c];
      }
    }
    // S[r][c] = sum_a T(r, a)·X[a][c]
    for (int r = 0; r < n; ++r) {
      float* s = S + r * n;
      const float t0 = T_[r];
      for (int c = 0; c < n; ++c) s[c] = t0 * X[c];
      for (int a = 1; a < n; ++a) {
        const float tra = T_[r + a * n];
        const float* x = X + a * n;
        for (int c = 0; c < n; ++c) s[c] += tra * x[c];
      }
    }
  }

  void inverse(const float* S, float* Y) {
    const int n = size();
    float* Z = X_.data();
    // Z[a][c] = sum_k S[k][c]·P(k, a)
    for (int a = 0; a < n; ++a) {
      float* z = Z + a * n;
      const float p0 = P_[a * n];
      for (int c = 0; c < n; ++c) z[c] = S[c] * p0;
      for (int k = 1; k < n; ++k) {
        const float pka = P_[k + a * n];
        const float* s = S + k * n;
        for (int c = 0; c < n; ++c) z[c] += s[c] * pka;
      }
    }
    // Y[a][b] = sum_k Z[a][k]·P(k, b)
    for (int a = 0; a < n; ++a) {
      float* y = Y + a * n;
      const float* z = Z + a * n;
      for (int b = 0; b < n; ++b) y[b] = z[0] * Pt_[b];
      for (int k = 1; k < n; ++k) {
        const float zak = z[k];
        const float* pt = Pt_.data() + k * n;
        for (int b = 0; b < n; ++b) y[b] += zak * pt[b];
      }
    }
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
