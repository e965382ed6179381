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

// What both filters do with a group's members: the forward 3-D transform of
// the members from their frames in each of kSources videos (the Wiener
// filter's basic and noisy ones side by side), the inverse, and the filtered
// members added into their frames with the group's weight factor.
template <class BlockTx, class GroupTx, int kSources>
class VideoMemberSteps {
 public:
  VideoMemberSteps(const VideoParams& p, BlockTx block_tx, GroupTx group_tx)
      : p_(p),
        n_(BlockTx::kSize ? BlockTx::kSize : p.block_size),
        A_(n_ * n_),
        block_tx_(block_tx),
        group_tx_(group_tx),
        block_(kSources * A_),
        rows_(group_values()),
        member_spectra_(kSources * group_values()),
        weight_(A_) {}

  int block_n() const { return BlockTx::kSize ? BlockTx::kSize : n_; }
  int block_coeffs() const { return BlockTx::kSize ? BlockTx::kSize * BlockTx::kSize : A_; }
  // Room for the spectra or blocks of the largest group.
  size_t group_values() const { return static_cast<size_t>(kMaxVideoGroup) * A_; }

  // For each video s: each member's 2-D spectrum from (*frames[s])[slot] (A
  // values together), then the K values of each coefficient transformed
  // along the group into group_spectra[s]. A member's blocks of all videos
  // are loaded together.
  COFIL_BODY void forward_3d(const std::vector<const float*>* const (&frames)[kSources],
                             const Group& g, float* const (&group_spectra)[kSources]) {
    const int K = g.K, n = block_n(), A = block_coeffs();
    const size_t room = group_values();
    float* blocks = block_.data();
    float* spectra = member_spectra_.data();
    float* rows = rows_.data();
    for (int m = 0; m < K; ++m) {
      for (int s = 0; s < kSources; ++s)
        copy_block((*frames[s])[g.slot[m]], p_.M, g.x[m], g.y[m], n, blocks + s * A);
      for (int s = 0; s < kSources; ++s)
        block_tx_.forward(blocks + s * A, spectra + s * room + static_cast<size_t>(m) * A);
    }
    // The coefficients as lanes along the group, then each coefficient's K values together.
    for (int s = 0; s < kSources; ++s) {
      group_tx_.forward_lanes(spectra + s * room, rows, K, A);
      for (int j = 0; j < K; ++j)
        for (int i = 0; i < A; ++i)
          group_spectra[s][static_cast<size_t>(i) * K + j] = rows[static_cast<size_t>(j) * A + i];
    }
  }

  // The shared inverse 3-D transform of the group's spectra (kept null:
  // every coefficient) into the members' blocks.
  COFIL_BODY void inverse(float* spectra, const uint8_t* kept, int K, float* blocks) {
    inverse_3d(block_tx_, group_tx_, spectra, kept, K, block_coeffs(), member_spectra_.data(),
               blocks);
  }

  // Member m's block (at blocks + m·A) added into its slot's frame and plane.
  COFIL_BODY void add_members(const float* blocks, float factor, const Group& g, FrameWindow& w) {
    const int n = block_n(), A = block_coeffs();
    window_weights(factor, p_.kaiser_window, A, weight_.data());
    for (int m = 0; m < g.K; ++m)
      aggregate_block<false>(blocks + static_cast<size_t>(m) * A, 0.0f, weight_.data(), n, p_.M,
                             g.x[m], g.y[m], w.out[g.slot[m]], w.plane[g.slot[m]]);
  }

 private:
  const VideoParams& p_;
  int n_, A_;
  BlockTx block_tx_;
  GroupTx group_tx_;
  std::vector<float> block_, rows_, member_spectra_, weight_;
};

template <class BlockTx, class GroupTx>
class VideoHardThreshold {
 public:
  VideoHardThreshold(const VideoParams& p, BlockTx block_tx, GroupTx group_tx)
      : p_(p),
        steps_(p, block_tx, group_tx),
        group_spectrum_(steps_.group_values()),
        kept_(steps_.block_coeffs()) {}

  int filter(const Group& g, FrameWindow& w) {
    return avx2_ ? filter_avx2(g, w) : filter_body(g, w);
  }

 private:
  COFIL_AVX2 int filter_avx2(const Group& g, FrameWindow& w) { return filter_body(g, w); }

  COFIL_BODY int filter_body(const Group& g, FrameWindow& w) {
    const int K = g.K, n = steps_.block_n(), A = steps_.block_coeffs();
    float* gs = group_spectrum_.data();
    steps_.forward_3d({&w.noisy}, g, {gs});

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

    steps_.inverse(gs, kept_.data(), K, gs);
    steps_.add_members(gs, 1.0f / retained, g, w);
    return next_step;
  }

  const VideoParams& p_;
  bool avx2_ = avx2_forms();
  VideoMemberSteps<BlockTx, GroupTx, 1> steps_;
  std::vector<float> group_spectrum_;
  std::vector<uint8_t> kept_;
};

template <class BlockTx, class GroupTx>
class VideoWiener {
 public:
  VideoWiener(const VideoParams& p, BlockTx block_tx, GroupTx group_tx)
      : p_(p),
        s2_(p.sigma * p.sigma),
        steps_(p, block_tx, group_tx),
        basic_group_(steps_.group_values()),
        noisy_group_(steps_.group_values()) {}

  int filter(const Group& g, FrameWindow& w) {
    return avx2_ ? filter_avx2(g, w) : filter_body(g, w);
  }

 private:
  COFIL_AVX2 int filter_avx2(const Group& g, FrameWindow& w) { return filter_body(g, w); }

  COFIL_BODY int filter_body(const Group& g, FrameWindow& w) {
    const int K = g.K, A = steps_.block_coeffs();
    float* bg = basic_group_.data();
    float* ng = noisy_group_.data();
    steps_.forward_3d({&w.match, &w.noisy}, g, {bg, ng});

    float energy = 0.0f;
    const size_t values = static_cast<size_t>(A) * K;
    for (size_t q = 0; q < values; ++q) {
      const float b = bg[q];
      const float bb = b * b;
      const float gain = bb / (s2_ + bb);
      ng[q] = gain * ng[q];
      energy = energy + gain * gain;
    }

    // The filtered blocks in the noisy group's storage.
    steps_.inverse(ng, nullptr, K, ng);

    // Every gain 0 (a basic group that is exactly zero) leaves an energy of 0
    // and blocks of zeros; they are weighted as a group of energy 1 so that
    // their pixels keep a finite weight.
    if (energy == 0.0f) energy = 1.0f;
    steps_.add_members(ng, 1.0f / energy, g, w);
    return p_.step;
  }

  const VideoParams& p_;
  bool avx2_ = avx2_forms();
  float s2_;
  VideoMemberSteps<BlockTx, GroupTx, 2> steps_;
  std::vector<float> basic_group_, noisy_group_;
};

}  // namespace cofil::video
