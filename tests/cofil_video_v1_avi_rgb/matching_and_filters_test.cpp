// Matching over the window and the two group filters, on small synthetic frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "avi_test_support.h"
#include "block_transforms.h"
#include "group_filters.h"
#include "video_matrix_transform.h"
#include "window_matching.h"

namespace cofil::avi_video {
namespace {

// c0 planes of W x H pixels: a random texture moved by (dx, dy) per slot.
struct Window {
  FrameGeometry g;
  std::vector<std::vector<int16_t>> frames;
  std::vector<std::vector<uint8_t>> flags;
  std::vector<const int16_t*> frame_ptrs;
  std::vector<uint8_t*> flag_ptrs;

  Window(int W, int H, int slots, int dx, int dy) : g{W, H, 3 * W, 3 * W * H} {
    avi_test::Lcg rng(7);
    const int big = 64;
    std::vector<int16_t> texture(static_cast<size_t>(big * big));
    for (auto& v : texture) v = static_cast<int16_t>(rng.next() % 400);
    for (int s = 0; s < slots; ++s) {
      std::vector<int16_t> f(static_cast<size_t>(W * H), 0);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
          f[static_cast<size_t>(y * W + x)] = texture[static_cast<size_t>(
              ((y - s * dy + big) % big) * big + (x - s * dx + big) % big)];
      frames.push_back(f);
      flags.emplace_back(static_cast<size_t>(W * H), 0);
    }
    for (int s = 0; s < slots; ++s) {
      frame_ptrs.push_back(frames[static_cast<size_t>(s)].data());
      flag_ptrs.push_back(flags[static_cast<size_t>(s)].data());
    }
  }
};

MatchParams params(int N1, int Nt, int NB) { return {N1, 3, 1, 32, Nt, NB, 0.5f, -1.0f, false}; }

TEST(WindowMatching, StaticBlocksFollowTheReferenceHigherSlotFirst) {
  Window w(16, 16, 3, 0, 0);
  MatchParams p = params(4, 3, 2);
  p.static_threshold = 0.0f;
  WindowMatcher<0> m(p, w.g);
  Member group[32];
  const int G = m.match(w.frame_ptrs.data(), w.flag_ptrs.data(), 1, 5, 6, group);
  ASSERT_GE(G, 2);
  EXPECT_EQ(group[0].slot, 1);
  EXPECT_EQ(group[0].x, 5);
  EXPECT_EQ(group[0].y, 6);
  // Equal distances 0: the entry of the higher slot ends nearer the best end.
  EXPECT_EQ(group[1].slot, 2);
  EXPECT_EQ(group[1].x, 5);
  EXPECT_EQ(group[1].y, 6);
}

TEST(WindowMatching, PredictionFollowsMotionBeyondThePredictRadius) {
  // One pixel per frame to the right, predict radius 1: slots 2 and 4 lie outside a window
  // of radius 1 around the reference and are found only around the extrapolated centres.
  Window w(24, 20, 5, 1, 0);
  MatchParams p = params(4, 5, 2);
  p.search_radius = 3;
  p.predict_radius = 1;
  p.match_threshold = 0.01f;
  WindowMatcher<4> m(p, w.g);
  Member group[32];
  const int G = m.match(w.frame_ptrs.data(), w.flag_ptrs.data(), 0, 4, 4, group);
  ASSERT_EQ(G, 4);                    // the reference and 3 of its 4 exact copies
  const int slots[4] = {0, 4, 3, 2};  // equal distances: the higher slot first
  for (int i = 0; i < G; ++i) {
    EXPECT_EQ(group[i].slot, slots[i]) << i;
    EXPECT_EQ(group[i].x, 4 + group[i].slot) << i;
    EXPECT_EQ(group[i].y, 4) << i;
  }
}

TEST(WindowMatching, GroupSizes) {
  Window w(16, 16, 5, 0, 0);
  struct Case {
    float match_threshold;
    int NB;
    int max_group_size;
    int expected;
  };
  const Case cases[] = {
      {0.0f, 4, 32, 1},                     // static blocks at 0 are not below a threshold of 0
      {-5.0f, 4, 32, 1}, {1e9f, 1, 32, 4},  // one best per frame: the reference and 4 static blocks
      {1e9f, 4, 32, 8},                     // 3 from the own frame and 4 static blocks
      {1e9f, 4, 7, 4},
  };
  for (const Case& c : cases) {
    MatchParams p = params(4, 5, c.NB);
    p.match_threshold = c.match_threshold;
    p.static_threshold = 0.0f;
    p.max_group_size = c.max_group_size;
    WindowMatcher<0> m(p, w.g);
    Member group[32];
    EXPECT_EQ(m.match(w.frame_ptrs.data(), w.flag_ptrs.data(), 2, 5, 5, group), c.expected)
        << c.match_threshold << " " << c.NB << " " << c.max_group_size;
  }
}

TEST(WindowMatching, GroupedMembersAreFlagged) {
  Window w(16, 16, 3, 0, 0);
  MatchParams p = params(4, 3, 3);
  p.static_threshold = 0.0f;
  p.match_threshold = 1e9f;
  p.skip_grouped = true;
  WindowMatcher<0> m(p, w.g);
  Member group[32];
  const int G = m.match(w.frame_ptrs.data(), w.flag_ptrs.data(), 1, 5, 5, group);
  int flagged = 0;
  for (const auto& f : w.flags)
    for (uint8_t b : f) flagged += b;
  EXPECT_EQ(flagged, G);
  for (int i = 0; i < G; ++i)
    EXPECT_EQ(w.flags[static_cast<size_t>(group[i].slot)]
                     [static_cast<size_t>(group[i].x * 16 + group[i].y)],
              1);
}

// A one-slot window of a random frame, for the group filters.
template <int Rings>
FrameWindow<Rings> random_window(int W, int H, uint32_t seed) {
  FrameWindow<Rings> win(FrameGeometry{W, H, 3 * W, 3 * W * H}, 1);
  avi_test::Lcg rng(seed);
  for (int r = 0; r < Rings; ++r)
    for (size_t i = 0; i < win.geometry().pixels() * 3; ++i)
      win.colour(r, 0)[i] = static_cast<int16_t>(static_cast<int>(rng.next() % 300) - 100);
  return win;
}

// The stages' matrix pair must give the still engine's bits, fixed size or not.
template <int F>
void expect_engine_bits(int n, uint32_t seed) {
  avi_test::Lcg rng(seed);
  const auto values = [&rng](int count) {
    std::vector<float> v(static_cast<size_t>(count));
    for (float& x : v)
      x = static_cast<float>(static_cast<int>(rng.next() % 20001) - 10000) / 7919.0f;
    return v;
  };
  const std::vector<float> T = values(n * n), P = values(n * n), X = values(n * n);
  VideoMatrixTransform<F> ours(n, T.data(), P.data());
  MatrixBlockTransformOf<F> engine(n, T.data(), P.data());
  std::vector<float> a(X.size()), b(X.size()), back_a(X.size()), back_b(X.size());
  ours.forward(X.data(), a.data());
  engine.forward(X.data(), b.data());
  ours.inverse(X.data(), back_a.data());
  engine.inverse(X.data(), back_b.data());
  for (size_t i = 0; i < X.size(); ++i) {
    EXPECT_EQ(std::memcmp(&a[i], &b[i], 4), 0) << "forward, n " << n << ", element " << i;
    EXPECT_EQ(std::memcmp(&back_a[i], &back_b[i], 4), 0) << "inverse, n " << n << ", element " << i;
  }
}

TEST(VideoMatrixTransform, GivesTheStillEnginesBits) {
  for (int n : {1, 2, 3, 5, 8, 11}) expect_engine_bits<0>(n, 40u + static_cast<uint32_t>(n));
  expect_engine_bits<7>(7, 7);
  expect_engine_bits<8>(8, 8);
}

struct ThrRun {
  std::vector<float> num, wt;
  int step;
};

template <int F, class Block, class Along>
ThrRun run_thr(Block block, Along along, float threshold, float sparse, const Member* g, int G) {
  FrameWindow<1> win = random_window<1>(12, 10, 3);
  std::vector<float> cw(64, 1.0f);
  std::vector<double> kaiser(64);
  for (int e = 0; e < 64; ++e) kaiser[static_cast<size_t>(e)] = 0.5 + e / 128.0;
  ThrGroupFilter<F, Block, Along> f({8, 3, threshold, cw.data(), kaiser.data(), sparse, 8}, block,
                                    along);
  ThrRun out;
  out.step = f.filter(win, g, G);
  out.num.assign(win.numerators(0), win.numerators(0) + 360);
  out.wt.assign(win.weights(0), win.weights(0) + 360);
  return out;
}

const Member kFour[4] = {{0, 1, 1}, {0, 3, 2}, {0, 2, 0}, {0, 4, 1}};

TEST(ThrGroupFilter, NoThresholdGivesTheBlocksBackWithFullCountWeights) {
  const std::vector<float> D = avi_test::dct_matrix(8);
  const ThrRun r = run_thr<0>(VideoMatrixTransform<0>(8, D.data(), D.data()), HaarAlongGroup{},
                              0.0f, 0.0f, kFour, 4);
  FrameWindow<1> win = random_window<1>(12, 10, 3);
  // Pixel (1, 1) is covered by member 0 only, at block element 0.
  const size_t at = 3 * (1 * 12 + 1);
  const float w = static_cast<float>(static_cast<double>(1.0f / (1.0f + 4 * 64)) * 0.5);
  EXPECT_EQ(r.wt[at], w);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(r.num[at + c] / r.wt[at + c], win.colour(0, 0)[at + c] * kByteScale, 1e-5);
}

TEST(ThrGroupFilter, OnlyTheFirstCoefficientSurvivesAHugeThreshold) {
  const std::vector<float> D = avi_test::dct_matrix(8);
  const ThrRun r = run_thr<0>(VideoMatrixTransform<0>(8, D.data(), D.data()), HaarAlongGroup{},
                              1e9f, 2049.0f, kFour, 4);
  // Retained count 2: every weight is the window halved; the row step drops to 7.
  const size_t at = 3 * (1 * 12 + 1);
  EXPECT_EQ(r.wt[at], static_cast<float>(0.5 * 0.5));
  EXPECT_EQ(r.step, 7);
  // With nothing zeroed the count is 1 + 4 * 64 = 257; the comparison is strict.
  const VideoMatrixTransform<0> dct8(8, D.data(), D.data());
  EXPECT_EQ((run_thr<0>(dct8, HaarAlongGroup{}, 0.0f, 257.0f, kFour, 4).step), 3);
  EXPECT_EQ((run_thr<0>(dct8, HaarAlongGroup{}, 0.0f, 258.0f, kFour, 4).step), 7);
}

// Matrices of the fixed passes: column i is the pass applied to unit vector i.
std::vector<float> pass_matrix(void (*pass)(const float*, float*), bool transposed) {
  std::vector<float> M(64);
  for (int i = 0; i < 8; ++i) {
    float e[8] = {}, out[8];
    e[i] = 1.0f;
    pass(e, out);
    for (int r = 0; r < 8; ++r) M[static_cast<size_t>(transposed ? i + 8 * r : r + 8 * i)] = out[r];
  }
  return M;
}

std::vector<float> haar_matrix(int K) {
  std::vector<float> H(static_cast<size_t>(K * K));
  for (int i = 0; i < K; ++i) {
    std::vector<float> e(static_cast<size_t>(K), 0.0f), out(static_cast<size_t>(K));
    e[static_cast<size_t>(i)] = 1.0f;
    for1DHaar(e.data(), out.data(), K);
    for (int r = 0; r < K; ++r) H[static_cast<size_t>(r + K * i)] = out[static_cast<size_t>(r)];
  }
  return H;
}

void expect_near_all(const ThrRun& a, const ThrRun& b, float tol) {
  ASSERT_EQ(a.num.size(), b.num.size());
  for (size_t i = 0; i < a.num.size(); ++i) {
    EXPECT_NEAR(a.num[i], b.num[i], tol) << i;
    EXPECT_EQ(a.wt[i], b.wt[i]) << i;
  }
  EXPECT_EQ(a.step, b.step);
}

TEST(ThrGroupFilter, InstancesAgreeWithTheGeneralFilterOnEquivalentMatrices) {
  const std::vector<float> D = avi_test::dct_matrix(8);
  const std::vector<float> F = pass_matrix(forBior15Row, false);
  const std::vector<float> Gt = pass_matrix(invBior15Row, true);
  std::vector<std::vector<float>> haar;
  std::vector<const float*> tables(32, nullptr);
  for (int K = 1; K <= 8; K *= 2) haar.push_back(haar_matrix(K));
  for (int K = 1, i = 0; K <= 8; K *= 2, ++i)
    tables[static_cast<size_t>(K - 1)] = haar[static_cast<size_t>(i)].data();
  const float t = 0.1f;
  const VideoMatrixTransform<0> dct_matrices(8, D.data(), D.data());
  const ThrRun general = run_thr<0>(dct_matrices, HaarAlongGroup{}, t, 100.0f, kFour, 4);
  // Same operations with the block size a constant: the same bits.
  const ThrRun fixed_size = run_thr<8>(VideoMatrixTransform<8>(8, D.data(), D.data()),
                                       HaarAlongGroup{}, t, 100.0f, kFour, 4);
  EXPECT_EQ(general.num, fixed_size.num);
  expect_near_all(run_thr<8>(Dct8BlockTransform{}, HaarAlongGroup{}, t, 100.0f, kFour, 4), general,
                  2e-5f);
  expect_near_all(
      run_thr<0>(dct_matrices, MatrixAlongGroup{tables.data(), tables.data()}, t, 100.0f, kFour, 4),
      general, 2e-5f);
  expect_near_all(run_thr<8>(Bior15BlockTransform{}, HaarAlongGroup{}, t, 100.0f, kFour, 4),
                  run_thr<0>(VideoMatrixTransform<0>(8, F.data(), Gt.data()), HaarAlongGroup{}, t,
                             100.0f, kFour, 4),
                  2e-5f);
}

struct WienerRun {
  std::vector<float> num, wt;
};

template <int F, class Block>
WienerRun run_wiener(Block block, int N1, float sigma, const Member* g, int G) {
  FrameWindow<2> win = random_window<2>(12, 10, 5);
  std::vector<double> kaiser(static_cast<size_t>(N1 * N1), 0.75);
  WienerGroupFilter<F, Block, HaarAlongGroup> f({N1, sigma, kaiser.data(), 8}, block,
                                                HaarAlongGroup{});
  f.filter(win, g, G);
  return {std::vector<float>(win.numerators(0), win.numerators(0) + 360),
          std::vector<float>(win.weights(0), win.weights(0) + 360)};
}

TEST(WienerGroupFilter, WeightsComeFromTheSumOfSquaredGains) {
  const std::vector<float> D = avi_test::dct_matrix(8);
  const Member one[1] = {{0, 2, 1}};
  // Gains near 0: the weight tends to 1 / 1e-4 times the window.
  const WienerRun dark =
      run_wiener<0>(VideoMatrixTransform<0>(8, D.data(), D.data()), 8, 1e6f, one, 1);
  EXPECT_NEAR(dark.wt[3 * (1 * 12 + 2)], 1.0e4 * 0.75, 1.0);
  // Sigma near 0: every gain 1, E = 1e-4 + 64, and the block comes back unchanged.
  const WienerRun clear =
      run_wiener<0>(VideoMatrixTransform<0>(8, D.data(), D.data()), 8, 1e-9f, one, 1);
  const size_t at = 3 * (1 * 12 + 2);
  const float w = 1.0f / (1.0e-4f + 64.0f);
  EXPECT_NEAR(clear.wt[at], static_cast<float>(static_cast<double>(w) * 0.75), 1e-7);
  FrameWindow<2> win = random_window<2>(12, 10, 5);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(clear.num[at + c] / clear.wt[at + c],
                win.colour(kNoisyRing, 0)[at + c] * kByteScale, 1e-5);
}

TEST(WienerGroupFilter, FixedInstancesAgreeWithTheGeneralFilter) {
  const std::vector<float> D8 = avi_test::dct_matrix(8), D7 = avi_test::dct_matrix(7);
  const WienerRun general =
      run_wiener<0>(VideoMatrixTransform<0>(8, D8.data(), D8.data()), 8, 0.1f, kFour, 4);
  const WienerRun fixed = run_wiener<8>(Dct8BlockTransform{}, 8, 0.1f, kFour, 4);
  for (size_t i = 0; i < general.num.size(); ++i) {
    EXPECT_NEAR(fixed.num[i], general.num[i], 1e-4f * std::fabs(general.num[i]) + 1e-4f) << i;
    EXPECT_NEAR(fixed.wt[i], general.wt[i], 1e-4f * general.wt[i]) << i;
  }
  const WienerRun seven =
      run_wiener<0>(VideoMatrixTransform<0>(7, D7.data(), D7.data()), 7, 0.1f, kFour, 4);
  const WienerRun seven_fixed =
      run_wiener<7>(VideoMatrixTransform<7>(7, D7.data(), D7.data()), 7, 0.1f, kFour, 4);
  EXPECT_EQ(seven.num, seven_fixed.num);
  EXPECT_EQ(seven.wt, seven_fixed.wt);
}

}  // namespace
}  // namespace cofil::avi_video
