// The sharpening stage on one grayscale image: block spectra of the double
// image (mean removed, each pixel narrowed as its block is loaded), matching on
// full spectra or on weighted sparse lists, and the group filter: transform
// along the group, hard threshold of the spectra and the block means,
// alpha-rooting against the group's DC level, weights from the variance of what
// was kept, inverse, clip to [0, 1] and windowed aggregation. The walk is the
// still-image scan with the predictive windows moved by the adaptive column
// step, and with references already grouped passed over on request.
//
// BlockTx: the 2-D block transform policy. GroupTx: HaarAlongGroup (with the
// per-level threshold factors) or MatrixAlongGroup (the caller's matrices, no
// level factors). Forms: the block-size arithmetic (size_forms.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/block_distance.h"
#include "engine/group_steps.h"
#include "engine/group_transforms.h"
#include "engine/scan.h"
#include "engine/sparse_list.h"
#include "engine/spectrum_ring.h"
#include "engine/wide_forms.h"
#include "weighted_sparse_list.h"

namespace cofil::sharpen {

struct WalkParams {
  int M;
  int N;
  int block_size;
  int max_group_size;
  int step;
  int search_radius;
  int predict_radius;
  int full_search_period;
  float match_threshold;
  bool skip_grouped;  // pass over references already grouped, away from the top and left
};

struct FilterParams {
  const double* noisy;  // M x N, column-major
  float* estimate;      // M x N: the numerator, then the quotient
  float threshold;      // threshold_factor · sigma
  float sharpen_exponent;
  int sparse_count_threshold;
  const float* coeff_weights;   // n² (and at least 8 with level factors and groups of 4)
  const double* kaiser_window;  // n²
  bool prefilter;
  float prefilter_threshold;  // prefilter_factor · sigma
};

template <class BlockTx, class GroupTx, class Forms>
class SharpenStage {
  static constexpr bool kLevelFactors = std::is_same_v<GroupTx, HaarAlongGroup>;

 public:
  SharpenStage(const WalkParams& w, const FilterParams& f, BlockTx block_tx, GroupTx group_tx)
      : w_(w),
        f_(f),
        n_(Forms::kSize ? Forms::kSize : w.block_size),
        S_(n_ * n_),
        W_(w.N - n_ + 1),
        forms_{n_},
        scan_{w.M,
              w.N,
              n_,
              w.max_group_size,
              w.step,
              ring_rows_for(w.search_radius),
              w.predict_radius,
              w.full_search_period,
              w.match_threshold},
        geo_(scan_),
        block_tx_(block_tx),
        group_tx_(group_tx),
        ring_(geo_.slots, std::max(W_, 0), S_),
        means_(static_cast<size_t>(geo_.slots) * std::max(W_, 0) + kMatchLanes),
        grouped_(static_cast<size_t>(geo_.slots) * std::max(W_, 0), 0),
        denominator_(static_cast<size_t>(w.M) * w.N, 0.0f),
        ref_spectrum_(S_),
        block_(S_),
        spectrum_(S_),
        group_spectrum_(64 * static_cast<size_t>(S_)),
        gather_(64 * static_cast<size_t>(S_)),
        group_means_(64),
        dc_row_(64),
        weight_(S_),
        kept_(S_) {
    std::fill(f.estimate, f.estimate + denominator_.size(), 0.0f);
    if (f.prefilter) lists_.resize(static_cast<size_t>(geo_.slots) * std::max(W_, 0) * (S_ + 1));
  }

  void run() {
    // The windows of the predictive search move by the adaptive column step.
    reference_scan<true>(scan_, *this);
    for (size_t q = 0; q < denominator_.size(); ++q)
      f_.estimate[q] = f_.estimate[q] / denominator_[q];
  }

  void compute_row(int x, int slot) {
    ref_spectrum_.invalidate();
    const int M = w_.M;
    for (int y = 0; y < W_; ++y) {
      const int pos = slot * W_ + y;
      const float total =
          load_block_summed(f_.noisy + x + static_cast<size_t>(y) * M, n_, M, block_.data());
      const float mean = forms_.mean(total);
      for (int k = 0; k < S_; ++k) block_[k] -= mean;
      block_tx_.forward(block_.data(), spectrum_.data());
      ring_.store(pos, spectrum_.data());
      means_[pos] = mean;
      grouped_[pos] = 0;
      if (f_.prefilter)
        build_weighted_list(spectrum_.data(), S_, f_.prefilter_threshold, f_.coeff_weights,
                            list(pos));
    }
  }

  bool match(int ref, int cand, float bound, float& out) {
    const float* a = ref_spectrum_.get(ring_, ref);
    const float* b = ring_.base(cand);
    const float dm = means_[ref] - means_[cand];
    if (f_.prefilter) {
      const float d = (static_cast<float>(S_) * dm) * dm;
      if (d > bound) return false;
      return list_distance(a, 1, list(ref), b, ring_.stride(), list(cand), d, bound, out);
    }
    return three_part_distance(a, b, ring_.stride(), S_, forms_.mean_term(dm), bound, out);
  }

  bool batched() const { return !f_.prefilter; }

  void match_runs(int ref, const LaneRun* runs, int count, float bound, LanePartials* out,
                  int* pass) {
    ring_run_distances(
        ref_spectrum_.get(ring_, ref), ring_, W_, runs, count, S_,
        [&](int pos) { return forms_.mean_term(means_[ref] - means_[pos]); }, bound, out, pass);
  }

  bool skip_reference(int ref, int l, int j) const {
    const int half = w_.search_radius / 2;
    return w_.skip_grouped && grouped_[ref] && l > half && j > half;
  }

  int filter_group(const int* members, int K, int l) {
    return avx2_ ? filter_group_avx2(members, K, l) : filter_group_body(members, K, l);
  }

  COFIL_AVX2 int filter_group_avx2(const int* members, int K, int l) {
    return filter_group_body(members, K, l);
  }

  COFIL_BODY int filter_group_body(const int* members, int K, int l) {
    if (w_.skip_grouped)
      for (int m = 0; m < K; ++m) grouped_[members[m]] = 1;
    const int S = S_;
    float* gs = group_spectrum_.data();
    float* gb = gather_.data();
    float* dc = dc_row_.data();

    // Forward 3-D transform: the K values of each coefficient along the group.
    forward_along_group(ring_, members, K, S, group_tx_, gb, gs);
    for (int m = 0; m < K; ++m) group_means_[m] = means_[members[m]];
    group_tx_.forward(group_means_.data(), dc, K);

    const float retained = hard_threshold(gs, dc, K);
    const int next_step =
        static_cast<float>(f_.sparse_count_threshold) <= retained ? w_.step : n_ - 1;
    const float variance = dc[0] > 0.0f ? alpha_root(gs, dc, K) : retained;

    // Inverse 1-D transforms; coefficients with nothing kept are zero.
    group_tx_.inverse(dc, group_means_.data(), K);
    inverse_3d(block_tx_, group_tx_, gs, kept_.data(), K, S, gb, gs);

    const float inv = 1.0f / variance;
    for (int k = 0; k < S; ++k)
      weight_[k] = static_cast<float>(static_cast<double>(inv) * f_.kaiser_window[k]);

    aggregate_group<true>(gs, group_means_.data(), weight_.data(), members, K, geo_, l, n_, w_.M,
                          f_.estimate, denominator_.data());
    return next_step;
  }

 private:
  uint8_t* list(int pos) { return lists_.data() + static_cast<size_t>(pos) * (S_ + 1); }

  // Factor of the threshold at position t along a Haar-transformed group.
  float level_factor(int t, int K) const {
    if (K <= 2 || t < K / 4) return 1.0f;
    return t < K / 2 ? f_.coeff_weights[3] : f_.coeff_weights[7];
  }

  // Zeroes the small values of the spectra and of dc elements 1 ... K - 1,
  // marks the coefficients with a survivor and returns 1 + the survivors.
  // With level factors a value is kept at or beyond ±τ (so a NaN is dropped);
  // without, a value is dropped strictly inside (so a NaN is kept).
  float hard_threshold(float* gs, float* dc, int K) {
    const float T3 = f_.threshold;
    float retained = 1.0f;
    for (int k = 0; k < S_; ++k) {
      const float w = f_.coeff_weights[k];
      float* v = gs + k * K;
      uint8_t kept = 0;
      if constexpr (kLevelFactors) {
        for (int t = 0; t < K; ++t) {
          const float tau = (T3 * level_factor(t, K)) * w;
          if (v[t] <= -tau || v[t] >= tau) {
            kept = 1;
            retained += 1.0f;
          } else {
            v[t] = 0.0f;
          }
        }
      } else {
        const float hi = T3 * w, lo = (-T3) * w;
        for (int t = 0; t < K; ++t) {
          if (lo < v[t] && v[t] < hi) {
            v[t] = 0.0f;
          } else {
            kept = 1;
            retained += 1.0f;
          }
        }
      }
      kept_[k] = kept;
    }
    const float tm = forms_.dc_threshold(T3);
    for (int t = 1; t < K; ++t) {
      if constexpr (kLevelFactors) {
        const float tau = tm * level_factor(t, K);
        if (dc[t] <= -tau || dc[t] >= tau)
          retained += 1.0f;
        else
          dc[t] = 0.0f;
      } else {
        if (-tm < dc[t] && dc[t] < tm)
          dc[t] = 0.0f;
        else
          retained += 1.0f;
      }
    }
    return retained;
  }

  // Raises every non-zero value but the group's DC to the exponent relative to
  // the DC level, D·(|c|/D)^a with its sign, and returns 1 + the propagated
  // variance of the changed values.
  float alpha_root(float* gs, float* dc, int K) {
    for (int t = 0; t < K; ++t) dc[t] = forms_.dc_up(dc[t]);
    const float a = f_.sharpen_exponent, D = dc[0];
    const float two_a = a * -2.0f;
    const float G = D * powf(D, -a);
    const float A = ((1.0f - a) * (1.0f - a)) * powf(D, two_a);
    const float B = (a * a) * powf(D, two_a + 2.0f);
    float variance = 1.0f;
    auto root = [&](float& c) {
      if (c > 0.0f) {
        const float p = powf(c, a);
        variance += (p * p) * (B / (c * c) + A);
        c = p * G;
      } else if (c < 0.0f) {
        const float p = powf(-c, a);
        variance += (p * p) * (B / (c * c) + A);
        c = -p * G;
      }
    };
    const int values = K * S_;
    for (int i = 1; i < values; ++i) root(gs[i]);
    for (int t = 1; t < K; ++t) root(dc[t]);
    for (int t = 0; t < K; ++t) dc[t] = forms_.dc_down(dc[t]);
    return variance;
  }

  WalkParams w_;
  FilterParams f_;
  int n_, S_, W_;
  Forms forms_;
  ScanParams scan_;
  RingGeometry geo_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  SpectrumRing ring_;
  std::vector<float> means_;
  std::vector<uint8_t> grouped_;  // members of earlier groups, cleared when a row is recomputed
  std::vector<float> denominator_;
  std::vector<uint8_t> lists_;
  ReferenceSpectrum ref_spectrum_;
  bool avx2_ = avx2_forms();
  std::vector<float> block_, spectrum_, group_spectrum_, gather_, group_means_, dc_row_, weight_;
  std::vector<uint8_t> kept_;
};

}  // namespace cofil::sharpen
