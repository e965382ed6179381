// The two group filters of the video-file stages, channel by channel over the opponent
// colour frames of the window: hard thresholding of the group spectrum (first stage) and
// Wiener shrinkage of the noisy group spectrum against the basic estimate's (second stage).
// Both go to the group spectrum and back the same way (GroupSpectrum); each filtered block
// is added, weighted, into the numerators and weights of its own slot.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "block_transforms.h"
#include "frame_window.h"
#include "group_transforms.h"
#include "opponent_colour.h"
#include "window_matching.h"

namespace cofil::avi_video {

// Channel c of the block at member m, scaled to 1/255: element a * N1 + b is pixel
// (x + a, y + b).
template <int FixedN1>
inline void gather_block(const int16_t* colour, const FrameGeometry& g, const Member& m, int c,
                         int runtime_n, float* block) {
  const int N1 = FixedN1 > 0 ? FixedN1 : runtime_n;
  for (int a = 0; a < N1; ++a)
    for (int b = 0; b < N1; ++b)
      block[a * N1 + b] =
          static_cast<float>(colour[3 * (static_cast<size_t>(m.y + b) * g.W + m.x + a) + c]) *
          kByteScale;
}

template <int FixedN1, int Rings>
inline void aggregate(FrameWindow<Rings>& win, const Member* group, int G, int c,
                      const float* estimates, const float* w, int runtime_n) {
  const int N1 = FixedN1 > 0 ? FixedN1 : runtime_n;
  const int A = N1 * N1;
  const int W = win.geometry().W;
  for (int k = 0; k < G; ++k) {
    const Member& m = group[k];
    float* num = win.numerators(m.slot);
    float* wt = win.weights(m.slot);
    const float* est = estimates + static_cast<size_t>(k) * A;
    for (int a = 0; a < N1; ++a)
      for (int b = 0; b < N1; ++b) {
        const size_t at = 3 * (static_cast<size_t>(m.y + b) * W + m.x + a) + c;
        const int e = a * N1 + b;
        num[at] += est[e] * w[e];
        wt[at] += w[e];
      }
  }
}

// The weight of a group: the single rounding of (double) scale * window element.
inline void aggregation_weights(float scale, const double* kaiser, int A, float* w) {
  for (int e = 0; e < A; ++e) w[e] = static_cast<float>(static_cast<double>(scale) * kaiser[e]);
}

// What both filters do alike, for one channel of a group: each member's block spectrum,
// the transform along the group of every coefficient (coefficient p of member k at p * G + k),
// the way back, and the weighted aggregation of the estimates.
template <int FixedN1, class Block, class Along>
class GroupSpectrum {
 public:
  GroupSpectrum(int block_size, int max_group_size, Block block, Along along)
      : block_(block),
        along_(along),
        N1_(FixedN1 > 0 ? FixedN1 : block_size),
        A_(N1_ * N1_),
        members_(std::max(1, std::min(max_group_size, kMaxVideoGroup))),
        gathered_(static_cast<size_t>(A_)),
        spectra_(room()),
        back_(room()),
        estimates_(room()),
        weights_(static_cast<size_t>(A_)) {}

  int n() const { return FixedN1 > 0 ? FixedN1 : N1_; }
  // Floats of a group spectrum of the largest group.
  size_t room() const { return static_cast<size_t>(members_) * A_; }

  // The group spectrum of channel c of colour ring `ring` into `out`.
  template <int Rings>
  void forward(FrameWindow<Rings>& win, int ring, const Member* group, int G, int c, float* out) {
    const int N1 = n();
    const int A = N1 * N1;
    for (int k = 0; k < G; ++k) {
      gather_block<FixedN1>(win.colour(ring, group[k].slot), win.geometry(), group[k], c, N1,
                            gathered_.data());
      block_.forward(gathered_.data(), spectra_.data() + static_cast<size_t>(k) * A);
    }
    // The coefficients as lanes along the group, then each coefficient's G values together.
    along_.forward_lanes(spectra_.data(), back_.data(), G, A);
    for (int k = 0; k < G; ++k)
      for (int p = 0; p < A; ++p)
        out[static_cast<size_t>(p) * G + k] = back_[static_cast<size_t>(k) * A + p];
  }

  // The estimates of the members from a group spectrum (which serves as scratch); a
  // coefficient whose kept flag is 0 comes back as zeros, every one when kept is null. The
  // same steps as the still engine's inverse_3d, with offsets in size_t: A * G may pass
  // INT_MAX for the block sizes a video frame allows.
  void inverse(float* spectrum, int G, const uint8_t* kept) {
    const int N1 = n();
    const int A = N1 * N1;
    for (int p = 0; p < A; ++p)
      for (int k = 0; k < G; ++k)
        back_[static_cast<size_t>(k) * A + p] = spectrum[static_cast<size_t>(p) * G + k];
    along_.inverse_lanes(back_.data(), spectra_.data(), G, A);
    if (kept) {
      for (int p = 0; p < A; ++p) {
        if (kept[p]) continue;
        for (int k = 0; k < G; ++k) spectra_[static_cast<size_t>(k) * A + p] = 0.0f;
      }
    }
    for (int k = 0; k < G; ++k)
      block_.inverse(spectra_.data() + static_cast<size_t>(k) * A,
                     estimates_.data() + static_cast<size_t>(k) * A);
  }

  // The estimates into channel c, weighted by scale times the window.
  template <int Rings>
  void aggregate(FrameWindow<Rings>& win, const Member* group, int G, int c, float scale,
                 const double* kaiser) {
    const int N1 = n();
    aggregation_weights(scale, kaiser, N1 * N1, weights_.data());
    cofil::avi_video::aggregate<FixedN1>(win, group, G, c, estimates_.data(), weights_.data(), N1);
  }

 private:
  Block block_;
  Along along_;
  int N1_, A_, members_;
  std::vector<float> gathered_, spectra_, back_, estimates_, weights_;
};

struct ThrFilterParams {
  int block_size;
  int step;
  float threshold;  // threshold_factor * sigma
  const float* coeff_weights;
  const double* kaiser_window;
  float sparse_count_threshold;
  int max_group_size;
};

template <int FixedN1, class Block, class Along>
class ThrGroupFilter {
 public:
  ThrGroupFilter(const ThrFilterParams& p, Block block, Along along)
      : p_(p),
        spectrum_(p.block_size, p.max_group_size, block, along),
        group_(spectrum_.room()),
        keep_(static_cast<size_t>(spectrum_.n()) * spectrum_.n()) {}

  // Filters the three channels of one group; returns the row step for the next reference.
  int filter(FrameWindow<1>& win, const Member* group, int G) {
    const int N1 = spectrum_.n();
    const int A = N1 * N1;
    int row_step = p_.step;
    for (int c = 0; c < 3; ++c) {
      spectrum_.forward(win, 0, group, G, c, group_.data());
      std::fill(keep_.begin(), keep_.end(), uint8_t{0});
      float retained = 1.0f;
      for (int p = 0; p < A; ++p) {
        const float u = p_.threshold * p_.coeff_weights[p];
        float* z = group_.data() + static_cast<size_t>(p) * G;
        for (int i = 0; i < G; ++i) {
          if (z[i] <= -u || z[i] >= u || (p == 0 && i == 0)) {
            keep_[static_cast<size_t>(p)] = 1;
            retained += 1.0f;
          } else {
            z[i] = 0.0f;
          }
        }
      }
      if (c == 2) row_step = retained < p_.sparse_count_threshold ? N1 - 1 : p_.step;
      spectrum_.inverse(group_.data(), G, keep_.data());
      spectrum_.aggregate(win, group, G, c, 1.0f / retained, p_.kaiser_window);
    }
    return row_step;
  }

 private:
  ThrFilterParams p_;
  GroupSpectrum<FixedN1, Block, Along> spectrum_;
  std::vector<float> group_;
  std::vector<uint8_t> keep_;
};

inline constexpr float kWienerWeightStart = 0x1.a36e2ep-14f;  // 1.0e-4
static_assert(kWienerWeightStart == 1.0e-4f, "Wiener weight sum must start at the single 1e-4");

// Colour rings of the second stage: the noisy frames (also the output buffer) and the basic
// estimate's.
inline constexpr int kNoisyRing = 0;
inline constexpr int kBasicRing = 1;

struct WienerFilterParams {
  int block_size;
  float sigma;
  const double* kaiser_window;
  int max_group_size;
};

template <int FixedN1, class Block, class Along>
class WienerGroupFilter {
 public:
  WienerGroupFilter(const WienerFilterParams& p, Block block, Along along)
      : p_(p),
        spectrum_(p.block_size, p.max_group_size, block, along),
        basic_group_(spectrum_.room()),
        noisy_group_(spectrum_.room()) {}

  void filter(FrameWindow<2>& win, const Member* group, int G) {
    const int N1 = spectrum_.n();
    const int A = N1 * N1;
    const float s2 = p_.sigma * p_.sigma;
    for (int c = 0; c < 3; ++c) {
      spectrum_.forward(win, kBasicRing, group, G, c, basic_group_.data());
      spectrum_.forward(win, kNoisyRing, group, G, c, noisy_group_.data());
      float E = kWienerWeightStart;
      for (size_t i = 0; i < static_cast<size_t>(A) * G; ++i) {
        const float b2 = basic_group_[i] * basic_group_[i];
        const float g = b2 / (b2 + s2);
        noisy_group_[i] = noisy_group_[i] * g;
        E = E + g * g;
      }
      spectrum_.inverse(noisy_group_.data(), G, nullptr);
      spectrum_.aggregate(win, group, G, c, 1.0f / E, p_.kaiser_window);
    }
  }

 private:
  WienerFilterParams p_;
  GroupSpectrum<FixedN1, Block, Along> spectrum_;
  std::vector<float> basic_group_, noisy_group_;
};

}  // namespace cofil::avi_video
