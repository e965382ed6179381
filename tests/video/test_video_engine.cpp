// The video engine against its slow, plain rendering, bit for bit, on small
// moving videos; the variants that fix a block size against the general
// routine.
#include <gtest/gtest.h>

#include "video_fixtures.h"
#include "video_routines.h"

namespace cv = cofil::video;
using fixtures::Shape;

namespace {

// M, N, T, n, step, N2, r, g, NF, NB, tau/px, beta, sigma, thr, sparse
const Shape kShapes[] = {
    {20, 22, 5, 4, 2, 16, 3, 1, 3, 3, 0.05f, 0.02f, 0.1f, 2.7f, 0},    // window slides
    {18, 17, 4, 5, 3, 8, 2, 2, 1, 2, 0.04f, 0.01f, 0.08f, 2.0f, 30},   // one frame per window
    {16, 16, 5, 4, 1, 32, 2, 1, 5, 4, 0.08f, 0.0f, 0.1f, 1.0f, 40},    // T = NF, no bias
    {19, 21, 7, 3, 2, 32, 3, 2, 5, 2, 0.1f, 0.03f, 0.12f, 2.7f, 10},   // far frames predicted
    {15, 14, 3, 4, 5, 4, 0, 0, 3, 1, 0.05f, 0.01f, 0.1f, 2.7f, 0},     // r = 0, NB = 1, step > n
    {12, 13, 6, 3, 2, 16, 2, 1, 3, 2, 0.0f, 0.0f, 0.1f, 2.7f, 0},      // tau 0: reference alone
    {14, 15, 5, 4, 2, 16, 3, 1, 3, 3, 0.06f, 2000.0f, 0.1f, 2.7f, 0},  // bias above the marker
    {5, 6, 3, 8, 2, 8, 2, 1, 3, 2, 0.05f, 0.0f, 0.1f, 2.7f, 0},       // frames smaller than a block
    {16, 18, 5, 3, 2, 32, 2, 2, 5, 4, 0.3f, 0.0f, 0.1f, 2.7f, 0, 1},  // two levels: ties everywhere
    {17, 16, 7, 2, 1, 16, 2, 1, 5, 3, 0.2f, 0.01f, 0.1f, 1.5f, 0, 2},  // three levels
    // Black and white: integer distances that equal the threshold (1, then 2)
    // and, with a bias of 1, penalised distances that equal others.
    {17, 16, 7, 2, 1, 16, 2, 1, 5, 3, 0.25f, 0.0f, 0.1f, 1.5f, 0, 1},
    {16, 17, 5, 2, 1, 16, 3, 2, 5, 3, 0.5f, 1.0f, 0.1f, 1.5f, 0, 1},
    // Windows of 11 and 9 rows, matches far from their centres.
    {28, 30, 5, 4, 3, 16, 5, 4, 5, 2, 0.05f, 0.02f, 0.1f, 2.7f, 0, 0, 1.0f, 4},
    {30, 28, 7, 3, 2, 16, 6, 5, 5, 3, 0.1f, 0.01f, 0.05f, 2.7f, 0, 0, 1.0f, 3},
    {14, 16, 3, 1, 1, 8, 4, 4, 3, 2, 0.01f, 0.0f, 0.1f, 1.0f, 0},  // one-pixel blocks
    // Predictive windows wider than the frame around centres outside it.
    {16, 17, 5, 4, 2, 16, 2, 30, 5, 2, 0.4f, 0.0f, 0.1f, 2.7f, 0},
};

class LiteralComparison : public ::testing::TestWithParam<Shape> {};

TEST_P(LiteralComparison, HardThresholdMatchesThePlainRenderingBitForBit) {
  for (unsigned seed : {1u, 2u})
    EXPECT_TRUE(fixtures::matches_literal(cv::cofil_thr_video,
                                          fixtures::make_case(GetParam(), seed), false))
        << "seed " << seed;
}

TEST_P(LiteralComparison, WienerMatchesThePlainRenderingBitForBit) {
  for (unsigned seed : {3u, 4u})
    EXPECT_TRUE(fixtures::matches_literal(cv::cofil_wiener_video,
                                          fixtures::make_case(GetParam(), seed), true))
        << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(SmallVideos, LiteralComparison, ::testing::ValuesIn(kShapes));

// Random K x K matrices per group size, kept alive for a case's tables.
struct GroupMatrices {
  explicit GroupMatrices(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int K = 1; K <= 32; K *= 2) {
      for (auto* m : {&fwd[K - 1], &inv[K - 1]}) {
        m->resize(static_cast<size_t>(K) * K);
        for (float& v : *m) v = u(rng) / K;
      }
      fwd_ptr[K - 1] = fwd[K - 1].data();
      inv_ptr[K - 1] = inv[K - 1].data();
    }
  }
  std::vector<float> fwd[32], inv[32];
  const float* fwd_ptr[32] = {};
  const float* inv_ptr[32] = {};
};

TEST(GroupMatrixVariants, BothStagesMatchThePlainRenderingWithTheCallersMatrices) {
  const GroupMatrices g(11);
  for (const Shape& s : {kShapes[0], kShapes[3]}) {
    literal::Case c = fixtures::make_case(s, 5);
    c.fwd_group = g.fwd_ptr;
    c.inv_group = g.inv_ptr;
    EXPECT_TRUE(fixtures::matches_literal(cv::cofil_thr_video_any1D, c, false));
    EXPECT_TRUE(fixtures::matches_literal(cv::cofil_wiener_video_any1D, c, true));
  }
}

TEST(FixedSizeVariants, GiveTheGeneralRoutinesResultsForTheirBlockSize) {
  Shape s = kShapes[0];
  s.M = 24, s.N = 26, s.n = 8, s.sparse = 60;  // shortened steps happen
  const literal::Case c8 = fixtures::make_case(s, 9);
  std::vector<float> general, fixed;
  cv::cofil_thr_video(fixtures::params_of(c8, general));
  cv::cofil_thr_video_8(fixtures::params_of(c8, fixed));
  EXPECT_TRUE(fixtures::same_bits(general, fixed));

  s.n = 7;
  const literal::Case c7 = fixtures::make_case(s, 10);
  cv::cofil_wiener_video(fixtures::params_of(c7, general));
  cv::cofil_wiener_video_7(fixtures::params_of(c7, fixed));
  EXPECT_TRUE(fixtures::same_bits(general, fixed));
}

TEST(HardThreshold, KeepsCoefficientsExactlyOnTheThreshold) {
  const float t = fixtures::FlatThresholdVideo::kThreshold, inside = std::nextafter(t, 0.0f);
  fixtures::expect_threshold_edges({
      {"+t, Haar", cv::cofil_thr_video, 0.0f, t, true},
      {"just below +t, Haar", cv::cofil_thr_video, 0.0f, inside, false},
      {"-t, group matrices -1", cv::cofil_thr_video_any1D, -1.0f, t, true},
      {"just above -t, group matrices -1", cv::cofil_thr_video_any1D, -1.0f, inside, false},
  });
}

TEST(EmptyVideo, ZeroFramesGiveAnEmptyEstimate) {
  Shape s = kShapes[0];
  s.T = 0;
  const literal::Case c = fixtures::make_case(s, 1);
  std::vector<float> out;
  cv::cofil_thr_video(fixtures::params_of(c, out));
  cv::cofil_wiener_video(fixtures::params_of(c, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace

namespace {

TEST(WienerEnergy, AnExactlyZeroBasicEstimateGivesZerosNotNaN) {
  literal::Case c = fixtures::make_case(kShapes[0], 6);
  std::fill(c.basic.begin(), c.basic.end(), 0.0f);
  std::vector<float> out;
  cv::cofil_wiener_video(fixtures::params_of(c, out));
  for (float v : out) ASSERT_EQ(v, 0.0f);
}

}  // namespace
