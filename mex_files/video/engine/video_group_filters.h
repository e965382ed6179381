// The two group filters of the video stages. Hard thresholding: each member's
// 2-D spectrum (means kept), the transform along the group, thresholds, the
// inverses over the positions that kept something, weights from the retained
// count. Wiener: the same members transformed in the basic estimate and in the
// noisy video, the noisy group shrunk by the basic group's gains, weights from
// the gains' energy. Both clip to [0, 1] and add each member into the frame it
// came from.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "aggregation.h"
#include "frame_window.h"
#include "group_steps.h"
#include "temporal_engine.h"
#include "video_params.h"

namespace cofil::video {

// The n x n block at (x, y) of an M-row frame, row-major.
inline void copy_block(const float* frame, int M, int x, int y, int n, float* B) {
  load_block(frame + x + static_cast<size_t>(y) * M, n, M, B);
}

// One weight per block pixel: the group's single-precision factor widened and
// multiplied by the double window, then narrowed.
inline void window_weights(float factor, const double* window, int A, float* weight) {
  const double f = static_cast<double>(factor);
  for (int k = 0; k < A; ++k) weight[k] = static_cast<float>(f * window[k]);
}

template <class BlockTx, class GroupTx>
class VideoHardThreshold {
 public:
  VideoHardThreshold(const VideoParams& p, BlockTx block_tx, GroupTx group_tx)
      : p_(p),
        n_(BlockTx::kSize ? BlockTx::kSize : p.block_size),
        A_(n_ * n_),
        block_tx_(block_tx),
        group_tx_(group_tx),
        block_(A_),
        vector_(kMaxVideoGroup),
        scratch_(std::max(kMaxVideoGroup, A_)),
        member_spectra_(static_cast<size_t>(kMaxVideoGroup) * A_),
        group_spectrum_(static_cast<size_t>(kMaxVideoGroup) * A_),
        group_blocks_(static_cast<size_t>(kMaxVideoGroup) * A_),
        weight_(A_),
        kept_(A_) {}

  int filter(const Group& g, FrameWindow& w) {
    const int K = g.K, n = block_n(), A = block_coeffs();
    const int M = p_.M;
    float* ms = member_spectra_.data();
    float* gs = group_spectrum_.data();
    float* gb = group_blocks_.data();
    float* v = vector_.data();
    float* scratch = scratch_.data();

    for (int m = 0; m < K; ++m) {
      copy_block(w.noisy[g.slot[m]], M, g.x[m], g.y[m], n, block_.data());
      block_tx_.forward(block_.data(), ms + static_cast<size_t>(m) * A);
    }
    for (int i = 0; i < A; ++i) {
      for (int m = 0; m < K; ++m) v[m] = ms[static_cast<size_t>(m) * A + i];
      group_tx_.forward(v, gs + static_cast<size_t>(i) * K, K);
    }

    const float t = p_.threshold_factor * p_.sigma;
    float retained = 1.0f;
    for (int i = 0; i < A; ++i) {
      const float ti = t * p_.coeff_weights[i];
      float* x = gs + static_cast<size_t>(i) * K;
      uint8_t kept = 0;
      for (int m = 0; m < K; ++m) {
        if ((i != 0 || m != 0) && -ti < x[m] && x[m] < ti) {
          x[m] = 0.0f;
        } else {
          kept = 1;
          retained = retained + 1.0f;
        }
      }
      kept_[i] = kept;
    }
    const int next_step =
        retained < static_cast<float>(p_.sparse_count_threshold) ? n - 1 : p_.step;

    inverse_3d(block_tx_, group_tx_, gs, kept_.data(), K, A, scratch, gb, gs);

    window_weights(1.0f / retained, p_.kaiser_window, A, weight_.data());
    for (int m = 0; m < K; ++m)
      aggregate_block<false>(gs + static_cast<size_t>(m) * A, 0.0f, weight_.data(), n, p_.M, g.x[m],
                             g.y[m], w.out[g.slot[m]], w.plane[g.slot[m]]);
    return next_step;
  }

 private:
  int block_n() const { return BlockTx::kSize ? BlockTx::kSize : n_; }
  int block_coeffs() const { return BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize : A_; }

  const VideoParams& p_;
  int n_, A_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  std::vector<float> block_, vector_, scratch_, member_spectra_, group_spectrum_, group_blocks_,
      weight_;
  std::vector<uint8_t> kept_;
};

template <class BlockTx, class GroupTx>
class VideoWiener {
 public:
  VideoWiener(const VideoParams& p, BlockTx block_tx, GroupTx group_tx)
      : p_(p),
        n_(BlockTx::kSize ? BlockTx::kSize : p.block_size),
        A_(n_ * n_),
        s2_(p.sigma * p.sigma),
        block_tx_(block_tx),
        group_tx_(group_tx),
        basic_block_(A_),
        noisy_block_(A_),
        basic_vector_(kMaxVideoGroup),
        noisy_vector_(kMaxVideoGroup),
        scratch_(std::max(kMaxVideoGroup, A_)),
        basic_spectra_(static_cast<size_t>(kMaxVideoGroup) * A_),
        noisy_spectra_(static_cast<size_t>(kMaxVideoGroup) * A_),
        basic_group_(static_cast<size_t>(kMaxVideoGroup) * A_),
        noisy_group_(static_cast<size_t>(kMaxVideoGroup) * A_),
        weight_(A_) {}

  int filter(const Group& g, FrameWindow& w) {
    const int K = g.K, n = block_n(), A = block_coeffs();
    const int M = p_.M;
    float* bs = basic_spectra_.data();
    float* ns = noisy_spectra_.data();
    float* bg = basic_group_.data();
    float* ng = noisy_group_.data();
    float* bv = basic_vector_.data();
    float* nv = noisy_vector_.data();
    float* scratch = scratch_.data();

    for (int m = 0; m < K; ++m) {
      copy_block(w.match[g.slot[m]], M, g.x[m], g.y[m], n, basic_block_.data());
      copy_block(w.noisy[g.slot[m]], M, g.x[m], g.y[m], n, noisy_block_.data());
      block_tx_.forward(basic_block_.data(), bs + static_cast<size_t>(m) * A);
      block_tx_.forward(noisy_block_.data(), ns + static_cast<size_t>(m) * A);
    }
    for (int i = 0; i < A; ++i) {
      for (int m = 0; m < K; ++m) {
        bv[m] = bs[static_cast<size_t>(m) * A + i];
        nv[m] = ns[static_cast<size_t>(m) * A + i];
      }
      group_tx_.forward(bv, bg + static_cast<size_t>(i) * K, K);
      group_tx_.forward(nv, ng + static_cast<size_t>(i) * K, K);
    }

    float energy = 0.0f;
    const size_t values = static_cast<size_t>(A) * K;
    for (size_t q = 0; q < values; ++q) {
      const float b = bg[q];
      const float bb = b * b;
      const float gain = bb / (s2_ + bb);
      ng[q] = gain * ng[q];
      energy = energy + gain * gain;
    }

    // Filtered spectra in the basic group's storage, filtered blocks in the
    // noisy group's.
    inverse_3d(block_tx_, group_tx_, ng, nullptr, K, A, scratch, bg, ng);

    // Every gain 0 (a basic group that is exactly zero) leaves an energy of 0
    // and blocks of zeros; they are weighted as a group of energy 1 so that
    // their pixels keep a finite weight.
    if (energy == 0.0f) energy = 1.0f;
    window_weights(1.0f / energy, p_.kaiser_window, A, weight_.data());
    for (int m = 0; m < K; ++m)
      aggregate_block<false>(ng + static_cast<size_t>(m) * A, 0.0f, weight_.data(), n, p_.M, g.x[m],
                             g.y[m], w.out[g.slot[m]], w.plane[g.slot[m]]);
    return p_.step;
  }

 private:
  int block_n() const { return BlockTx::kSize ? BlockTx::kSize : n_; }
  int block_coeffs() const { return BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize : A_; }

  const VideoParams& p_;
  int n_, A_;
  float s2_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  std::vector<float> basic_block_, noisy_block_, basic_vector_, noisy_vector_, scratch_,
      basic_spectra_, noisy_spectra_, basic_group_, noisy_group_, weight_;
};

}  // namespace cofil::video
