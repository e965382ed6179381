// Small synthetic videos and the matching parameter sets for the engine tests:
// a random texture that moves by a fixed step per frame, plus noise, so that
// the predictive search has motion to follow; the shared DCT matrix stands for
// the caller's block transform.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

#include "literal_video.h"
#include "random_case_support.h"
#include "video_params.h"

namespace fixtures {

struct Shape {
  int M, N, T, n, step, N2, r, g, NF, NB;
  float tau_per_pixel;  // match_threshold / n²
  float beta, sigma, threshold_factor;
  int sparse;
  int levels = 0;  // > 0: a noiseless texture of so many grey levels, so distances tie
  // Stretches both videos about 0.5, for distances of any size whose
  // estimates still mix clipped zeros and ones.
  float scale = 1.0f;
  int motion_rows = 1;  // block rows the texture moves per frame (and twice as many columns)
};

inline std::vector<float> moving_texture(int M, int N, int T, int dx, int dy, float noise,
                                         unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::normal_distribution<float> gauss(0.0f, 1.0f);
  const int W = M + 2 * T * std::abs(dx) + 8, H = N + 2 * T * std::abs(dy) + 8;
  std::vector<float> base(static_cast<size_t>(W) * H);
  for (float& v : base) v = u(rng);
  std::vector<float> video(static_cast<size_t>(M) * N * T);
  for (int t = 0; t < T; ++t)
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) {
        const int bi = i + T * std::abs(dx) + 4 - t * dx, bj = j + T * std::abs(dy) + 4 - t * dy;
        video[i + static_cast<size_t>(j) * M + static_cast<size_t>(t) * M * N] =
            base[bi + static_cast<size_t>(bj) * W] + noise * gauss(rng);
      }
  return video;
}

inline literal::Case make_case(const Shape& s, unsigned seed, bool bound_at_threshold = false) {
  literal::Case c;
  c.M = s.M, c.N = s.N, c.T = s.T, c.n = s.n, c.step = s.step, c.N2 = s.N2, c.r = s.r, c.g = s.g,
  c.NF = s.NF, c.NB = s.NB;
  c.tau = s.tau_per_pixel * s.n * s.n;
  c.beta = s.beta, c.sigma = s.sigma, c.threshold_factor = s.threshold_factor;
  c.sparse = s.sparse;
  c.bound_at_threshold = bound_at_threshold;
  c.noisy = moving_texture(s.M, s.N, s.T, s.motion_rows, 2 * s.motion_rows,
                           s.levels ? 0.0f : s.sigma, seed);
  c.basic = moving_texture(s.M, s.N, s.T, s.motion_rows, 2 * s.motion_rows,
                           s.levels ? 0.0f : s.sigma * 0.3f, seed);
  if (s.levels)
    for (auto* v : {&c.noisy, &c.basic})
      for (float& x : *v) x = std::round(x * s.levels) / s.levels;
  if (s.scale != 1.0f)
    for (auto* v : {&c.noisy, &c.basic})
      for (float& x : *v) x = (x - 0.5f) * s.scale + 0.5f;
  c.Tm = cofil::test_support::dct_matrix(s.n);
  c.Pm = c.Tm;
  std::mt19937 rng(seed + 7);
  std::uniform_real_distribution<float> u(0.5f, 1.5f);
  c.weights.resize(static_cast<size_t>(s.n) * s.n);
  for (float& w : c.weights) w = u(rng);
  c.window.resize(c.weights.size());
  for (double& w : c.window) w = 0.25 + u(rng) * 0.5;
  return c;
}

inline cofil::video::VideoParams params_of(const literal::Case& c, std::vector<float>& out) {
  cofil::video::VideoParams p;
  p.M = c.M, p.N = c.N, p.T = c.T, p.block_size = c.n, p.step = c.step, p.max_group_size = c.N2;
  p.match_threshold = c.tau, p.search_radius = c.r, p.predict_radius = c.g;
  p.temporal_window = c.NF, p.best_per_frame = c.NB, p.same_frame_bias = c.beta;
  p.sigma = c.sigma, p.threshold_factor = c.threshold_factor, p.sparse_count_threshold = c.sparse;
  p.coeff_weights = c.weights.data(), p.kaiser_window = c.window.data();
  p.fwd_block_transform = c.Tm.data(), p.inv_block_transform = c.Pm.data();
  p.fwd_group_tables = c.fwd_group, p.inv_group_tables = c.inv_group;
  p.noisy = c.noisy.data(), p.basic_estimate = c.basic.data();
  out.assign(static_cast<size_t>(c.M) * c.N * c.T, -7.0f);
  p.estimate = out.data();
  return p;
}

// A one-frame video of the single grey value v, filtered with identity block
// matrices and groups of the reference alone (match_threshold 0), so that
// every 3-D coefficient is a pixel, times `sign` where the 1 x 1 group
// matrices [sign] replace the Haar copy (sign 0: Haar). The threshold is
// threshold_factor · sigma · coeff_weights = 1 · 0.25 · 1.
struct FlatThresholdVideo {
  FlatThresholdVideo(float v, float sign) : group{sign} {
    c.M = 6, c.N = 6, c.T = 1, c.n = 3, c.step = 1, c.N2 = 1, c.r = 1, c.g = 0, c.NF = 1, c.NB = 1;
    c.tau = 0.0f, c.beta = 0.0f, c.sigma = 0.25f, c.threshold_factor = 1.0f, c.sparse = 0;
    c.noisy.assign(36, v);
    c.basic = c.noisy;
    c.Tm.assign(9, 0.0f);
    for (int i = 0; i < 3; ++i) c.Tm[i * 4] = 1.0f;
    c.Pm = c.Tm;
    c.weights.assign(9, 1.0f);
    c.window.assign(9, 1.0);
    if (sign != 0.0f) c.fwd_group = c.inv_group = tables;
  }
  FlatThresholdVideo(const FlatThresholdVideo&) = delete;
  FlatThresholdVideo& operator=(const FlatThresholdVideo&) = delete;
  static constexpr float kThreshold = 0.25f;
  literal::Case c;
  float group[1];
  const float* tables[1] = {group};
};

// Bit-for-bit equality, NaN patterns included.
inline bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

using Routine = void (*)(const cofil::video::VideoParams&);

// Whether the routine's estimate of the case has the bits of the plain
// rendering of its stage (the Wiener stage's when `wiener`).
inline bool matches_literal(Routine routine, const literal::Case& c, bool wiener) {
  std::vector<float> out;
  routine(params_of(c, out));
  return same_bits(out, literal::run(c, wiener));
}

// Coefficients exactly on ±threshold are kept, those just inside are zeroed:
// the flat video keeps every pixel, or loses its corner pixel, which only the
// last block covers and not as its first coefficient.
struct ThresholdEdge {
  const char* what;
  Routine routine;
  float sign;  // of the 1 x 1 group matrices; 0: Haar along the group
  float value;
  bool kept;
};

inline void expect_threshold_edges(std::initializer_list<ThresholdEdge> cases) {
  for (const ThresholdEdge& e : cases) {
    SCOPED_TRACE(e.what);
    const FlatThresholdVideo f(e.value, e.sign);
    std::vector<float> out;
    e.routine(params_of(f.c, out));
    if (e.kept) {
      for (float v : out) ASSERT_EQ(v, e.value);
    } else {
      EXPECT_EQ(out.back(), 0.0f);
    }
  }
}

}  // namespace fixtures
