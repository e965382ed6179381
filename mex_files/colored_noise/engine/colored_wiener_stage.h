// The Wiener stage for noise with one standard deviation per 2-D coefficient:
// spectrum rings of the basic estimate and of the double noisy image (each
// pixel narrowed as its block is copied), matching on the basic ring with the
// still engine's distance, per-coefficient gains behind a cut, and aggregation
// weights over the noise variance the gains let through.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/block_distance.h"
#include "engine/group_steps.h"
#include "engine/scan.h"
#include "engine/spectrum_ring.h"
#include "engine/wide_forms.h"

namespace cofil {

// The energy seed per ring position and coefficient, a subnormal that must
// survive. Windows builds start the energy at a plain 1e-20 instead; these
// sources build the value of the other hosts.
constexpr float kColoredWienerSeed = 1e-38f;

struct ColoredWienerSettings {
  const double* noisy;  // M x N, column-major
  const float* basic;   // M x N, the first stage's result
  float* estimate;      // M x N, written
  const float* coeff_sigma;
  const double* kaiser_window;
  float wiener_cut_factor;
};

template <class BlockTx, class GroupTx>
class ColoredWienerStage {
 public:
  ColoredWienerStage(const ScanParams& p, const ColoredWienerSettings& s, BlockTx block_tx,
                     GroupTx group_tx)
      : p_(p),
        s_(s),
        geo_(p),
        n_(BlockTx::kSize ? BlockTx::kSize : p.block_size),
        coeffs_(n_ * n_),
        block_tx_(block_tx),
        group_tx_(group_tx),
        basic_(geo_.slots, std::max(geo_.block_cols, 0), coeffs_),
        noisy_(geo_.slots, std::max(geo_.block_cols, 0), coeffs_),
        ref_spectrum_(coeffs_),
        block_(coeffs_),
        spectrum_(coeffs_),
        basic_group_(64 * static_cast<size_t>(coeffs_)),
        noisy_group_(64 * static_cast<size_t>(coeffs_)),
        members_spectra_(64 * static_cast<size_t>(coeffs_)),
        weight_(coeffs_) {
    const size_t pixels = static_cast<size_t>(p.M) * p.N;
    denominator_.assign(pixels, 0.0f);
    std::fill(s.estimate, s.estimate + pixels, 0.0f);
  }

  void run() {
    reference_scan(p_, *this);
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
    const int n = block_n(), M = p_.M, U = geo_.block_cols;
    for (int y = 0; y < U; ++y) {
      const size_t corner = x + static_cast<size_t>(y) * M;
      load_block(s_.basic + corner, n, M, block_.data());
      block_tx_.forward(block_.data(), spectrum_.data());
      basic_.store(slot * U + y, spectrum_.data());
      load_block(s_.noisy + corner, n, M, block_.data());
      block_tx_.forward(block_.data(), spectrum_.data());
      noisy_.store(slot * U + y, spectrum_.data());
    }
  }

  // The extra test after the first four terms decides nothing that the tests
  // after a quarter, a half and the whole sum do not: the sum never falls.
  bool match(int ref, int cand, float bound, float& out) {
    return three_part_distance(reference(ref), basic_.base(cand), basic_.stride(), block_coeffs(),
                               0.0f, bound, out);
  }

  bool batched() const { return true; }

  void match_runs(int ref, const LaneRun* runs, int count, float bound, LanePartials* out,
                  int* pass) {
    ring_run_distances(
        reference(ref), basic_, geo_.block_cols, runs, count, block_coeffs(),
        [](int) { return 0.0f; }, bound, out, pass);
  }

  int filter_group(const int* members, int K, int l) {
    return avx2_ ? filter_group_avx2(members, K, l) : filter_group_body(members, K, l);
  }

  COFIL_AVX2 int filter_group_avx2(const int* members, int K, int l) {
    return filter_group_body(members, K, l);
  }

  COFIL_BODY int filter_group_body(const int* members, int K, int l) {
    const int n = block_n(), A = block_coeffs();
    float* bg = basic_group_.data();
    float* ng = noisy_group_.data();
    float* v = members_spectra_.data();
    // Value j of coefficient i along the group at [j·A + i].
    gather_members(basic_, members, K, A, v);
    forward_rows_along_group(group_tx_, v, K, A, bg);
    gather_members(noisy_, members, K, A, v);
    forward_rows_along_group(group_tx_, v, K, A, ng);

    const float cut = s_.wiener_cut_factor;
    // Gains side by side; each value's energy term replaces its basic value, and
    // the terms are then summed coefficient by coefficient, along the group within.
    for (int j = 0; j < K; ++j) {
      float* nrow = ng + static_cast<size_t>(j) * A;
      float* brow = bg + static_cast<size_t>(j) * A;
      for (int i = 0; i < A; ++i) {
        const float s = s_.coeff_sigma[i];
        const float hi = cut * s, lo = (-cut) * s;
        const float c = nrow[i], b = brow[i];
        const float gain = (b * b) / ((s * s) + (b * b));
        const float g = (c < lo) | (c > hi) ? gain : 0.0f;
        nrow[i] = g * c;
        brow[i] = ((g * g) * s) * s;
      }
    }
    float energy = ring_coefficient_count(p_.ring_rows, A) * kColoredWienerSeed;
    for (int i = 0; i < A; ++i)
      for (int j = 0; j < K; ++j) energy = energy + bg[static_cast<size_t>(j) * A + i];

    inverse_3d_columns(block_tx_, group_tx_, ng, K, n, v, bg);

    const double inv_energy = 1.0f / energy;
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b)
        weight_[b * n + a] = static_cast<float>(inv_energy * s_.kaiser_window[a * n + b]);

    aggregate_group_columns<false, BlockTx::kSize>(bg, nullptr, weight_.data(), members, K, geo_, l,
                                                   n, p_.M, s_.estimate, denominator_.data());
    return p_.step;
  }

 private:
  const float* reference(int ref) { return ref_spectrum_.get(basic_, ref); }

  // Constant for the fixed-size transforms, so their loops have constant bounds.
  int block_n() const { return BlockTx::kSize ? BlockTx::kSize : n_; }
  int block_coeffs() const { return BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize : coeffs_; }

  ScanParams p_;
  ColoredWienerSettings s_;
  RingGeometry geo_;
  int n_;
  int coeffs_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  SpectrumRing basic_;
  SpectrumRing noisy_;
  ReferenceSpectrum ref_spectrum_;
  bool avx2_ = avx2_forms();
  std::vector<float> denominator_;
  std::vector<float> block_, spectrum_, basic_group_, noisy_group_, members_spectra_, weight_;
};

}  // namespace cofil
