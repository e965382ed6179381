// The hard-thresholding stage on one or more channels: spectrum and mean rings
// (block mean removed before the 2-D transform), matching on channel 0, and the
// group filter (1-D transform along the group, hard threshold of the spectra and
// of the block means, inverse, clip to [0, 1], windowed aggregation).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "block_distance.h"
#include "group_steps.h"
#include "scan.h"
#include "sparse_list.h"
#include "spectrum_ring.h"

namespace cofil {

struct HardThresholdChannel {
  const float* plane;  // M x N, column-major
  float* numerator;    // M x N, the channel's output plane
  float threshold;     // threshold_factor · sigma, scaled for the channel
};

struct HardThresholdSettings {
  const float* coeff_weights;
  const float* kaiser_window;
  int sparse_count_threshold;
  bool prefilter;             // match on sparse lists instead of full spectra
  float prefilter_threshold;  // prefilter_factor · sigma
};

template <class BlockTx, class GroupTx>
class HardThresholdStage : private HardThresholdBuffers {
 public:
  HardThresholdStage(const ScanParams& p, const HardThresholdSettings& s,
                     const std::vector<HardThresholdChannel>& channels, BlockTx block_tx,
                     GroupTx group_tx)
      : HardThresholdBuffers(BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize
                                            : p.block_size * p.block_size),
        p_(p),
        s_(s),
        geo_(p),
        n_(BlockTx::kSize ? BlockTx::kSize : p.block_size),
        coeffs_(n_ * n_),
        block_tx_(block_tx),
        group_tx_(group_tx),
        ref_spectrum_(coeffs_),
        strip_(static_cast<size_t>(n_) * std::max(p.N, 0)),
        totals_(std::max(geo_.block_cols, 0)) {
    const size_t positions = static_cast<size_t>(geo_.slots) * std::max(geo_.block_cols, 0);
    const size_t pixels = static_cast<size_t>(p.M) * p.N;
    for (const auto& c : channels) {
      Ring r;
      r.in = c;
      r.spectra = SpectrumRing(geo_.slots, std::max(geo_.block_cols, 0), block_coeffs());
      r.means.resize(positions + kMatchLanes);
      r.denominator.assign(pixels, 0.0f);
      std::fill(c.numerator, c.numerator + pixels, 0.0f);
      rings_.push_back(std::move(r));
    }
    if (s.prefilter) lists_.resize(positions * (block_coeffs() + 1));
  }

  void run() {
    reference_scan(p_, *this);
    const size_t pixels = static_cast<size_t>(p_.M) * p_.N;
    for (auto& r : rings_) {
      for (size_t q = 0; q < pixels; ++q) r.in.numerator[q] = r.in.numerator[q] / r.denominator[q];
    }
  }

  void compute_row(int x, int slot) {
    if (avx2_)
      compute_row_avx2(x, slot);
    else
      compute_row_body(x, slot);
  }

  bool match(int ref, int cand, float bound, float& out) {
    const Ring& r = rings_[0];
    const float* a = reference(ref);
    const float* b = r.spectra.base(cand);
    const float d = mean_term(r.means[ref], r.means[cand]);
    if (s_.prefilter) {
      const size_t stride = block_coeffs() + 1;
      return list_distance(a, 1, lists_.data() + ref * stride, b, r.spectra.stride(),
                           lists_.data() + cand * stride, d, bound, out);
    }
    return three_part_distance(a, b, r.spectra.stride(), block_coeffs(), d, bound, out);
  }

  bool batched() const { return !s_.prefilter; }

  void match_runs(int ref, const LaneRun* runs, int count, float bound, LanePartials* out,
                  int* pass) {
    const Ring& r = rings_[0];
    ring_run_distances(
        reference(ref), r.spectra, geo_.block_cols, runs, count, block_coeffs(),
        [&](int pos) { return mean_term(r.means[ref], r.means[pos]); }, bound, out, pass);
  }

  int filter_group(const int* members, int K, int l) {
    int next_step = p_.step;
    for (auto& r : rings_)
      next_step = avx2_ ? filter_channel_avx2(r, members, K, l) : filter_channel(r, members, K, l);
    return next_step;
  }

 private:
  struct Ring {
    HardThresholdChannel in;
    SpectrumRing spectra;
    std::vector<float> means;
    std::vector<float> denominator;
  };

  float mean_term(float ref_mean, float cand_mean) const {
    const float nf = static_cast<float>(block_n());
    const float dm = ref_mean - cand_mean;
    return ((dm * dm) * nf) * nf;
  }

  const float* reference(int ref) { return ref_spectrum_.get(rings_[0].spectra, ref); }

  COFIL_AVX2 void compute_row_avx2(int x, int slot) { compute_row_body(x, slot); }

  COFIL_BODY void compute_row_body(int x, int slot) {
    ref_spectrum_.invalidate();
    const int n = block_n(), M = p_.M, N = p_.N, U = geo_.block_cols;
    const float nn = static_cast<float>(block_coeffs());
    float* strip = strip_.data();
    float* totals = totals_.data();
    for (auto& r : rings_) {
      // Image rows x ... x + n - 1 row by row, so that neighbouring blocks'
      // pixels lie side by side.
      for (int col = 0; col < N; ++col) {
        const float* src = r.in.plane + x + static_cast<size_t>(col) * M;
        for (int a = 0; a < n; ++a) strip[static_cast<size_t>(a) * N + col] = src[a];
      }
      // Each block's pixel sum row by row, left to right; the sums of eight
      // neighbouring blocks run side by side.
      int y = 0;
      for (; y + 8 <= U; y += 8) {
        Lanes8 total = {}, v;
        for (int a = 0; a < n; ++a) {
          const float* row = strip + static_cast<size_t>(a) * N + y;
          for (int b = 0; b < n; ++b) {
            std::memcpy(&v, row + b, sizeof v);
            total = total + v;
          }
        }
        std::memcpy(totals + y, &total, sizeof total);
      }
      for (; y < U; ++y) {
        float total = 0.0f;
        for (int a = 0; a < n; ++a)
          for (int b = 0; b < n; ++b) total += strip[static_cast<size_t>(a) * N + y + b];
        totals[y] = total;
      }
      for (int y = 0; y < U; ++y) {
        const int pos = slot * U + y;
        const float mean = totals[y] / nn;
        for (int a = 0; a < n; ++a)
          for (int b = 0; b < n; ++b)
            block_[a * n + b] = strip[static_cast<size_t>(a) * N + y + b] - mean;
        float* S = spectrum_.data();
        block_tx_.forward(block_.data(), S);
        r.spectra.store(pos, S);
        r.means[pos] = mean;
        if (s_.prefilter && &r == &rings_[0]) {
          build_sparse_list(S, block_coeffs(), s_.prefilter_threshold,
                            lists_.data() + static_cast<size_t>(pos) * (block_coeffs() + 1));
        }
      }
    }
  }

  COFIL_AVX2 int filter_channel_avx2(Ring& r, const int* members, int K, int l) {
    return filter_channel(r, members, K, l);
  }

  COFIL_BODY int filter_channel(Ring& r, const int* members, int K, int l) {
    const int n = block_n(), A = block_coeffs();
    float* gs = group_spectrum_.data();
    float* gb = group_blocks_.data();

    // Value j of coefficient k along the group at gs[j·A + k].
    gather_members(r.spectra, members, K, A, gb);
    forward_rows_along_group(group_tx_, gb, K, A, gs);
    for (int m = 0; m < K; ++m) group_means_[m] = r.means[members[m]];
    group_tx_.forward(group_means_.data(), dc_row_.data(), K);

    const float t = r.in.threshold;
    float* tk = thresholds_.data();
    int* kept = kept_counts_.data();
    for (int k = 0; k < A; ++k) tk[k] = t * s_.coeff_weights[k];
    threshold_rows(gs, K, A, tk, kept);
    int retained = 1;
    for (int k = 0; k < A; ++k) retained += kept[k];
    const float tm = t / static_cast<float>(n);
    for (int e = 1; e < K; ++e) {
      if (-tm < dc_row_[e] && dc_row_[e] < tm) {
        dc_row_[e] = 0.0f;
      } else {
        ++retained;
      }
    }
    group_tx_.inverse(dc_row_.data(), group_means_.data(), K);
    const int next_step = retained < s_.sparse_count_threshold ? n - 1 : p_.step;

    // A coefficient whose K values were all zeroed comes back as K zeros, the
    // lanes beside it as before.
    inverse_3d_columns(block_tx_, group_tx_, gs, K, n, gb, gs);

    const float inv_count = 1.0f / static_cast<float>(retained);
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) weight_[b * n + a] = s_.kaiser_window[a * n + b] * inv_count;

    aggregate_group_columns<true, BlockTx::kSize>(gs, group_means_.data(), weight_.data(), members,
                                                  K, geo_, l, n, p_.M, r.in.numerator,
                                                  r.denominator.data());
    return next_step;
  }

  // Constant for the fixed-size transforms, so their loops have constant bounds.
  int block_n() const { return BlockTx::kSize ? BlockTx::kSize : n_; }
  int block_coeffs() const { return BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize : coeffs_; }

  ScanParams p_;
  HardThresholdSettings s_;
  RingGeometry geo_;
  int n_;
  int coeffs_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  std::vector<Ring> rings_;
  std::vector<uint8_t> lists_;
  ReferenceSpectrum ref_spectrum_;
  std::vector<float> strip_;   // n image rows, row by row
  std::vector<float> totals_;  // pixel sum of every block of a block row
  bool avx2_ = avx2_forms();
};

}  // namespace cofil
