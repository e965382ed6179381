// The hard-thresholding stage for noise with one standard deviation per 2-D
// coefficient: blocks copied from the double image (means summed in double),
// matching weighted by the noise model (on full spectra or on sparse lists),
// per-coefficient thresholds, and aggregation weights over the noise variance
// the group keeps. The scan, ring, best list and aggregation are the still
// engine's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "colored_match_bound.h"
#include "engine/group_steps.h"
#include "engine/scan.h"
#include "engine/spectrum_ring.h"
#include "engine/wide_forms.h"
#include "noise_model.h"
#include "weighted_distance.h"

namespace cofil {

struct ColoredThresholdSettings {
  const double* noisy;  // M x N, column-major
  float* estimate;      // M x N, written
  const float* coeff_sigma;
  const double* kaiser_window;
  float threshold_factor;
  int sparse_count_threshold;
  bool sparse_lists;  // match on per-coefficient pre-thresholded lists
  float prefilter;    // prefilter_factor · prefilter_scale
};

template <class BlockTx, class GroupTx>
class ColoredThresholdStage : private HardThresholdBuffers {
 public:
  ColoredThresholdStage(const ScanParams& p, const ColoredThresholdSettings& s, BlockTx block_tx,
                        GroupTx group_tx)
      : HardThresholdBuffers(BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize
                                            : p.block_size * p.block_size),
        p_(p),
        s_(s),
        geo_(p),
        n_(BlockTx::kSize ? BlockTx::kSize : p.block_size),
        coeffs_(n_ * n_),
        model_(s.coeff_sigma, coeffs_),
        block_tx_(block_tx),
        group_tx_(group_tx),
        spectra_(geo_.slots, std::max(geo_.block_cols, 0), coeffs_),
        ref_spectrum_(coeffs_) {
    const size_t positions = static_cast<size_t>(geo_.slots) * std::max(geo_.block_cols, 0);
    const size_t pixels = static_cast<size_t>(p.M) * p.N;
    means_.resize(positions + kMatchLanes);  // lanes past the last column read one run on
    denominator_.assign(pixels, 0.0f);
    std::fill(s.estimate, s.estimate + pixels, 0.0f);
    if (s.sparse_lists) lists_.resize(positions * (coeffs_ + 1));
  }

  void run() {
    reference_scan<true>(p_, *this);
    const size_t pixels = static_cast<size_t>(p_.M) * p_.N;
    for (size_t q = 0; q < pixels; ++q) s_.estimate[q] = s_.estimate[q] / denominator_[q];
  }

  void compute_row(int x, int slot) {
    if (avx2_)
      compute_row_avx2(x, slot);
    else
      compute_row_body(x, slot);
  }

  COFIL_AVX2 void compute_row_avx2(int x, int slot) { compute_row_body(x, slot); }

  COFIL_BODY void compute_row_body(int x, int slot) {
    ref_spectrum_.invalidate();
    const int n = block_n(), A = block_coeffs(), M = p_.M, U = geo_.block_cols;
    for (int y = 0; y < U; ++y) {
      const int pos = slot * U + y;
      // Pixels narrowed into the block, the mean summed from the doubles.
      const float total =
          load_block_summed(s_.noisy + x + static_cast<size_t>(y) * M, n, M, block_.data());
      const float mean = total / static_cast<float>(A);
      for (int k = 0; k < A; ++k) block_[k] -= mean;
      block_tx_.forward(block_.data(), spectrum_.data());
      spectra_.store(pos, spectrum_.data());
      means_[pos] = mean;
      if (s_.sparse_lists)
        build_weighted_sparse_list(spectrum_.data(), A, s_.prefilter, model_.sigma.data(),
                                   lists_.data() + static_cast<size_t>(pos) * (A + 1));
    }
  }

  bool match(int ref, int cand, float bound, float& out) {
    const int A = block_coeffs();
    const float* a = ref_spectrum_.get(spectra_, ref);
    const float* b = spectra_.base(cand);
    const float* w = model_.weights.data();
    const float d = weighted_mean_term(means_[ref], means_[cand], static_cast<float>(A), w[0]);
    if (s_.sparse_lists) {
      const size_t stride = A + 1;
      return weighted_list_distance(a, 1, lists_.data() + ref * stride, b, spectra_.stride(),
                                    lists_.data() + cand * stride, w, d, bound, out);
    }
    return weighted_block_distance(a, b, spectra_.stride(), A, w, d, bound, out);
  }

  bool batched() const { return !s_.sparse_lists; }

  void match_runs(int ref, const LaneRun* runs, int count, float bound, LanePartials* out,
                  int* pass) {
    const int A = block_coeffs();
    const float* w = model_.weights.data();
    const float ref_mean = means_[ref];
    ring_run_distances(
        ref_spectrum_.get(spectra_, ref), spectra_, geo_.block_cols, runs, count, A,
        [&](int pos) {
          return weighted_mean_term(ref_mean, means_[pos], static_cast<float>(A), w[0]);
        },
        bound, out, pass, w);
  }

  int filter_group(const int* members, int K, int l) {
    return avx2_ ? filter_group_avx2(members, K, l) : filter_group_body(members, K, l);
  }

  COFIL_AVX2 int filter_group_avx2(const int* members, int K, int l) {
    return filter_group_body(members, K, l);
  }

  COFIL_BODY int filter_group_body(const int* members, int K, int l) {
    const int n = block_n(), A = block_coeffs();
    const float* sigma = model_.sigma.data();
    float* gs = group_spectrum_.data();
    float* gb = group_blocks_.data();

    // Value j of coefficient k along the group at gs[j·A + k].
    gather_members(spectra_, members, K, A, gb);
    forward_rows_along_group(group_tx_, gb, K, A, gs);
    for (int m = 0; m < K; ++m) group_means_[m] = means_[members[m]];
    group_tx_.forward(group_means_.data(), dc_row_.data(), K);

    const float tf = s_.threshold_factor;
    float* hi = thresholds_.data();
    int* kept = kept_counts_.data();
    for (int k = 0; k < A; ++k) hi[k] = tf * sigma[k];  // (-tf)·sigma is its exact negative
    threshold_rows(gs, K, A, hi, kept);
    // Each kept value adds its coefficient's noise variance, coefficient by
    // coefficient.
    float variance_sum = 1.0f;
    for (int k = 0; k < A; ++k) {
      const float var = sigma[k] * sigma[k];
      for (int c = 0; c < kept[k]; ++c) variance_sum += var;
    }
    const float tm = (tf / static_cast<float>(n)) * sigma[0];
    for (int e = 1; e < K; ++e) {
      if (-tm < dc_row_[e] && dc_row_[e] < tm) {
        dc_row_[e] = 0.0f;
      } else {
        variance_sum += 1.0f;
      }
    }
    // A NaN sum keeps the input step.
    const int next_step =
        variance_sum < static_cast<float>(s_.sparse_count_threshold) ? n - 1 : p_.step;
    group_tx_.inverse(dc_row_.data(), group_means_.data(), K);

    inverse_3d_columns(block_tx_, group_tx_, gs, K, n, gb, gs);

    const double inv_sum = 1.0f / variance_sum;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b)
        weight_[b * n + a] = static_cast<float>(inv_sum * s_.kaiser_window[a * n + b]);

    aggregate_group_columns<true, BlockTx::kSize>(gs, group_means_.data(), weight_.data(), members,
                                                  K, geo_, l, n, p_.M, s_.estimate,
                                                  denominator_.data());
    return next_step;
  }

 private:
  // Constant for the fixed-size transforms, so their loops have constant bounds.
  int block_n() const { return BlockTx::kSize ? BlockTx::kSize : n_; }
  int block_coeffs() const { return BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize : coeffs_; }

  ScanParams p_;
  ColoredThresholdSettings s_;
  RingGeometry geo_;
  int n_;
  int coeffs_;
  NoiseModel model_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  SpectrumRing spectra_;
  ReferenceSpectrum ref_spectrum_;
  bool avx2_ = avx2_forms();
  std::vector<float> means_, denominator_;
  std::vector<uint8_t> lists_;
};

}  // namespace cofil
