// Block distances under coloured noise: every squared difference weighted by
// its coefficient's matching weight, with a bound test after the weighted
// block-mean term so that blocks whose means differ too much cost nothing more.
// Full spectra are summed in three parts with a test after each; sparse lists
// (per-coefficient pre-thresholds) are merged with one test after the common run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/sparse_list.h"

namespace cofil {

// ((Δ·Δ)·n²)·w0, n² as a single.
inline float weighted_mean_term(float ref_mean, float cand_mean, float coeffs, float w0) {
  const float dm = ref_mean - cand_mean;
  return ((dm * dm) * coeffs) * w0;
}

// Coefficient k of the candidate is cand[k * stride]; accepted when d < bound.
inline bool weighted_block_distance(const float* ref, const float* cand, size_t stride, int coeffs,
                                    const float* w, float d, float bound, float& out) {
  if (d > bound) return false;
  const int ends[3] = {coeffs / 4, coeffs / 2, coeffs};
  int x = 0;
  for (int part = 0; part < 3; ++part) {
    for (; x < ends[part]; ++x) {
      const float t = ref[x] - cand[x * stride];
      d += (t * t) * w[x];
    }
    if (part < 2 && d > bound) return false;
  }
  out = d;
  return d < bound;
}

// Lists coefficient k when S[k] lies strictly outside ±pre·sigma[k] (never a NaN).
inline void build_weighted_sparse_list(const float* S, int coeffs, float pre, const float* sigma,
                                       uint8_t* list) {
  int count = 0;
  for (int k = 0; k < coeffs; ++k) {
    const float t = pre * sigma[k];
    if (S[k] > t || S[k] < -t) list[1 + count++] = static_cast<uint8_t>(k);
  }
  list[0] = static_cast<uint8_t>(count);
}

// A coefficient listed in both blocks counts by its weighted squared
// difference, one listed in one block by that block's weighted square.
inline bool weighted_list_distance(const float* Sr, size_t sr, const uint8_t* Lr, const float* Sp,
                                   size_t sp, const uint8_t* Lp, const float* w, float d,
                                   float bound, float& out) {
  if (d > bound) return false;
  return merged_list_distance(
      Sr, sr, Lr, Sp, sp, Lp, [w](float t, int k) { return (t * t) * w[k]; }, d, bound, out);
}

}  // namespace cofil
