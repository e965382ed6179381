// The Wiener stage on one or more channels: spectrum rings of the basic estimate
// and of the noisy image (no mean removed), matching on channel 0, and the group
// filter (1-D transform along the group, Wiener gains from the basic group
// applied to the noisy group, inverse, clip to [0, 1], aggregation weighted by
// the window over the group's Wiener energy).
#pragma once

#include <algorithm>
#include <vector>

#include "block_distance.h"
#include "group_steps.h"
#include "scan.h"
#include "spectrum_ring.h"

namespace cofil {

struct WienerChannel {
  const float* noisy;  // M x N planes, column-major
  const float* basic;
  float* numerator;  // the channel's output plane
  float variance;    // sigma² scaled for the channel
};

// The subnormal seed of the Wiener energy; it must survive as a subnormal.
constexpr float kWienerEnergySeed = 1e-38f;

template <class BlockTx, class GroupTx>
class WienerStage {
 public:
  // match_noisy_reference: the reference spectrum of a match comes from the noisy
  // ring of channel 0 instead of the basic ring (the colour stage's rule).
  WienerStage(const ScanParams& p, const float* kaiser_window,
              const std::vector<WienerChannel>& channels, bool match_noisy_reference,
              BlockTx block_tx, GroupTx group_tx)
      : p_(p),
        geo_(p),
        n_(BlockTx::kSize ? BlockTx::kSize : p.block_size),
        coeffs_(n_ * n_),
        kaiser_(kaiser_window),
        match_noisy_reference_(match_noisy_reference),
        block_tx_(block_tx),
        group_tx_(group_tx),
        ref_spectrum_(coeffs_),
        block_(coeffs_),
        spectrum_(coeffs_),
        basic_group_(64 * static_cast<size_t>(coeffs_)),
        noisy_group_(64 * static_cast<size_t>(coeffs_)),
        members_spectra_(64 * static_cast<size_t>(coeffs_)),
        gain_(64 * static_cast<size_t>(coeffs_)),
        weight_(coeffs_) {
    const size_t pixels = static_cast<size_t>(p.M) * p.N;
    for (const auto& c : channels) {
      Ring r;
      r.in = c;
      r.basic = SpectrumRing(geo_.slots, std::max(geo_.block_cols, 0), block_coeffs());
      r.noisy.resize(static_cast<size_t>(geo_.slots) * std::max(geo_.block_cols, 0) *
                     block_coeffs());
      r.denominator.assign(pixels, 0.0f);
      std::fill(c.numerator, c.numerator + pixels, 0.0f);
      rings_.push_back(std::move(r));
    }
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
    const SpectrumRing& basic = rings_[0].basic;
    return three_part_distance(reference(ref), basic.base(cand), basic.stride(), block_coeffs(),
                               0.0f, bound, out);
  }

  bool batched() const { return true; }

  void match_runs(int ref, const LaneRun* runs, int count, float bound, LanePartials* out,
                  int* pass) {
    ring_run_distances(
        reference(ref), rings_[0].basic, geo_.block_cols, runs, count, block_coeffs(),
        [](int) { return 0.0f; }, bound, out, pass);
  }

  int filter_group(const int* members, int K, int l) {
    for (auto& r : rings_) {
      if (avx2_)
        filter_channel_avx2(r, members, K, l);
      else
        filter_channel(r, members, K, l);
    }
    return p_.step;
  }

 private:
  struct Ring {
    WienerChannel in;
    SpectrumRing basic;
    // Only the group filter reads the noisy spectra (a reference's at most for
    // matching), so each position's coefficients lie together, a few cache lines.
    std::vector<float> noisy;
    std::vector<float> denominator;
  };

  // The spectrum of the block at (x, y) into S.
  COFIL_BODY void transform_block(const float* plane, int x, int y, float* S) {
    load_block(plane + x + static_cast<size_t>(y) * p_.M, block_n(), p_.M, block_.data());
    block_tx_.forward(block_.data(), S);
  }

  float* noisy_spectrum(Ring& r, int pos) {
    return r.noisy.data() + static_cast<size_t>(pos) * block_coeffs();
  }

  // The reference spectrum of a match: from the basic ring, or from the noisy
  // ring for the colour stage.
  const float* reference(int ref) {
    const Ring& r = rings_[0];
    if (match_noisy_reference_) return r.noisy.data() + static_cast<size_t>(ref) * block_coeffs();
    return ref_spectrum_.get(r.basic, ref);
  }

  COFIL_AVX2 void compute_row_avx2(int x, int slot) { compute_row_body(x, slot); }

  COFIL_BODY void compute_row_body(int x, int slot) {
    ref_spectrum_.invalidate();
    const int U = geo_.block_cols;
    for (auto& r : rings_) {
      for (int y = 0; y < U; ++y) {
        transform_block(r.in.basic, x, y, spectrum_.data());
        r.basic.store(slot * U + y, spectrum_.data());
        transform_block(r.in.noisy, x, y, noisy_spectrum(r, slot * U + y));
      }
    }
  }

  COFIL_AVX2 void filter_channel_avx2(Ring& r, const int* members, int K, int l) {
    filter_channel(r, members, K, l);
  }

  COFIL_BODY void filter_channel(Ring& r, const int* members, int K, int l) {
    const int n = block_n(), A = block_coeffs();
    float* bg = basic_group_.data();
    float* ng = noisy_group_.data();
    float* spectra = members_spectra_.data();
    // Value j of coefficient i along the group at [j·A + i].
    gather_members(r.basic, members, K, A, spectra);
    forward_rows_along_group(group_tx_, spectra, K, A, bg);
    for (int m = 0; m < K; ++m)
      std::copy_n(noisy_spectrum(r, members[m]), A, spectra + static_cast<size_t>(m) * A);
    forward_rows_along_group(group_tx_, spectra, K, A, ng);

    // The gains of all coefficients side by side; the energy sums their squares
    // one by one, coefficient by coefficient and along the group within.
    const float s2 = r.in.variance;
    float* gain = gain_.data();
    const int count = A * K;
    for (int q = 0; q < count; ++q) {
      const float b = bg[q];
      const float bb = b * b;
      gain[q] = bb / (s2 + bb);
      ng[q] *= gain[q];
    }
    float energy = ring_coefficient_count(p_.ring_rows, A) * kWienerEnergySeed;
    // The energy is one chain of additions, each waiting for the last; it goes
    // on between the members' inverse transforms, which do not depend on it, so
    // the processor runs both at once. After member m it has reached
    // coefficient (m + 1)·A/K, the last member ending it.
    int i = 0;
    inverse_3d_columns(block_tx_, group_tx_, ng, K, n, spectra, bg, [&](int m) {
      for (const int until = (m + 1) * A / K; i < until; ++i) {
        for (int j = 0; j < K; ++j) {
          const float g = gain[static_cast<size_t>(j) * A + i];
          energy = g * g + energy;
        }
      }
    });

    const float inv_energy = 1.0f / energy;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) weight_[b * n + a] = kaiser_[a * n + b] * inv_energy;

    aggregate_group_columns<false, BlockTx::kSize>(bg, nullptr, weight_.data(), members, K, geo_, l,
                                                   n, p_.M, r.in.numerator, r.denominator.data());
  }

  // Constant for the fixed-size transforms, so their loops have constant bounds.
  int block_n() const { return BlockTx::kSize ? BlockTx::kSize : n_; }
  int block_coeffs() const { return BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize : coeffs_; }

  ScanParams p_;
  RingGeometry geo_;
  int n_;
  int coeffs_;
  const float* kaiser_;
  bool match_noisy_reference_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  std::vector<Ring> rings_;
  ReferenceSpectrum ref_spectrum_;
  bool avx2_ = avx2_forms();
  std::vector<float> block_, spectrum_, basic_group_, noisy_group_, members_spectra_, gain_,
      weight_;
};

}  // namespace cofil
