// Matching on short lists of each block's significant coefficients: a block's
// spectrum, hard-thresholded at a pre-threshold, kept as a count byte followed
// by ascending coefficient indices (so blocks of at most 15 x 15).
#pragma once

#include <cstddef>
#include <cstdint>

namespace cofil {

constexpr int kMaxSparseBlockSize = 15;

// Lists coefficient k when S[k] > t or S[k] < -t (so never a NaN).
inline void build_sparse_list(const float* S, int coeffs, float t, uint8_t* list) {
  int count = 0;
  for (int k = 0; k < coeffs; ++k) {
    if (S[k] > t || S[k] < -t) list[1 + count++] = static_cast<uint8_t>(k);
  }
  list[0] = static_cast<uint8_t>(count);
}

// The distance of the two thresholded spectra on top of the mean term d: a
// coefficient listed in both blocks adds term(difference, k), one listed in
// one block term(its value, k), in merge order; one bound test after the
// common merge. Coefficient k of a spectrum S stored with stride s is S[k * s].
template <class Term>
inline bool merged_list_distance(const float* Sr, size_t sr, const uint8_t* Lr, const float* Sp,
                                 size_t sp, const uint8_t* Lp, Term&& term, float d, float bound,
                                 float& out) {
  const int nr = Lr[0], np = Lp[0];
  int i = 1, j = 1;
  while (i <= nr && j <= np) {
    const int a = Lr[i], c = Lp[j];
    if (a == c) {
      d += term(Sr[a * sr] - Sp[a * sp], a);
      ++i;
      ++j;
    } else if (a < c) {
      d += term(Sr[a * sr], a);
      ++i;
    } else {
      d += term(Sp[c * sp], c);
      ++j;
    }
  }
  if (d > bound) return false;
  for (; i <= nr; ++i) d += term(Sr[Lr[i] * sr], Lr[i]);
  for (; j <= np; ++j) d += term(Sp[Lp[j] * sp], Lp[j]);
  out = d;
  return d < bound;
}

// Squared differences, unweighted.
inline bool list_distance(const float* Sr, size_t sr, const uint8_t* Lr, const float* Sp, size_t sp,
                          const uint8_t* Lp, float d, float bound, float& out) {
  return merged_list_distance(
      Sr, sr, Lr, Sp, sp, Lp, [](float t, int) { return t * t; }, d, bound, out);
}

}  // namespace cofil
