// The early video stages: their matching, where a frame's search is bounded by
// the threshold alone, against the plain rendering, bit for bit; the variants
// that fix a block size against the general ones; the choice of variant; the
// fixed two-level transform against its matrices.
#include <gtest/gtest.h>

#include "best_lists.h"
#include "bior15_2level_8.h"
#include "early_routines.h"
#include "temporal_matcher.h"
#include "video_fixtures.h"
#include "video_routines.h"

namespace cv = cofil::video;
using fixtures::Shape;

namespace {

// M, N, T, n, step, N2, r, g, NF, NB, tau/px, beta, sigma, thr, sparse, levels
const Shape kShapes[] = {
    {20, 22, 5, 4, 2, 16, 3, 1, 3, 3, 0.05f, 0.02f, 0.1f, 2.7f, 0},
    {19, 21, 7, 3, 2, 32, 3, 2, 5, 2, 0.1f, 0.03f, 0.12f, 2.7f, 10},
    {16, 18, 5, 3, 2, 32, 2, 2, 5, 4, 0.3f, 0.0f, 0.1f, 2.7f, 0, 1},
    // Distances up to about 4·2^30 and a threshold above the lists' start
    // distance: only the early bound lets candidates between the two in.
    {14, 15, 5, 3, 2, 16, 2, 1, 3, 3, 1.1e9f, 0.0f, 0.1f, 2.0e5f, 0, 0, 6.0e4f},
};

// Each shape runs both stages on one case. The flag given to matches_literal picks the stage of
// the plain rendering, so it has to agree with the routine beside it.
TEST(EarlyMatching, BothStagesMatchThePlainRenderingBitForBit) {
  for (const Shape& s : kShapes) {
    // The last argument sets bound_at_threshold, which params_of does not pass on. It changes only
    // the plain rendering; the early routines apply their bound without being told.
    const literal::Case c = fixtures::make_case(s, 21, true);
    EXPECT_TRUE(fixtures::matches_literal(cv::cofil_thr_video6ME_ONE, c, false));
    EXPECT_TRUE(fixtures::matches_literal(cv::cofil_wiener_video6ME_ONE, c, true));
  }
}

// The same matcher runs under both rules on the stretched shape, whose threshold is 1.1e9 · 3² =
// 9.9e9. Counting list entries above the start distance shows the effect of the rule directly,
// before any filtering.
TEST(EarlyMatching, AdmitsDistancesBetweenTheStartDistanceAndTheThreshold) {
  const Shape s = kShapes[3];
  const literal::Case c = fixtures::make_case(s, 23, true);
  std::vector<float> out;
  const cv::VideoParams p = fixtures::params_of(c, out);
  // A window of the first NF = 3 frames; slot 1, its middle, holds the reference block.
  std::vector<const float*> frames(c.NF);
  for (int f = 0; f < c.NF; ++f) frames[f] = c.noisy.data() + static_cast<size_t>(f) * c.M * c.N;
  int between[2] = {0, 0};
  for (int early = 0; early < 2; ++early) {
    // A fresh matcher per rule, so that no list entry found under one rule can be counted under
    // the other.
    cv::TemporalMatcher<0> matcher(p, cv::MatchRules{early == 1});
    // References on the diagonal at 0, 3, 6 and 9. M is the shorter side here, so a bound on x for
    // the rows also keeps the columns inside the frame.
    for (int x = 0; x < c.M - c.n; x += 3) {
      matcher.match(frames.data(), 1, x, x);
      // Both comparisons below are strict: an entry equal to the start distance or to the
      // threshold is not counted.
      for (float d : matcher.lists().dist)
        if (d > cv::kDistanceInit && d < c.tau) ++between[early];
    }
  }
  EXPECT_EQ(between[0], 0);
  EXPECT_GT(between[1], 0);
}

TEST(EarlyHardThreshold, KeepsCoefficientsExactlyOnTheThreshold) {
  // The largest float below the threshold of 0.25, so the kept and the zeroed cases are one
  // representable step apart.
  const float t = fixtures::FlatThresholdVideo::kThreshold, inside = std::nextafter(t, 0.0f);
  // With group matrices [-1] a pixel of 0.25 becomes the coefficient -0.25, and the inverse [-1]
  // brings it back to 0.25. The negative side of the threshold can thus be tested while the
  // expected pixel stays positive.
  fixtures::expect_threshold_edges({
      {"+t, Haar", cv::cofil_thr_video6ME_ONE, 0.0f, t, true},
      {"just below +t, Haar", cv::cofil_thr_video6ME_ONE, 0.0f, inside, false},
      {"-t, group matrices -1", cv::cofil_thr_video6ME_ONE_any1D, -1.0f, t, true},
      {"just above -t, group matrices -1", cv::cofil_thr_video6ME_ONE_any1D, -1.0f, inside, false},
  });
}

struct SameAs {
  const char* what;
  int n;
  fixtures::Routine fixed, general;
  // Whether the case hands over the group matrices built in the test.
  bool cells;
};

TEST(EarlyFixedSizeVariants, GiveTheGeneralRoutinesResults) {
  // Identity-like group matrices: scaled so that nothing is orthonormal.
  std::vector<float> fwd[32], inv[32];
  const float* fwd_ptr[32] = {};
  const float* inv_ptr[32] = {};
  // The tables are indexed by K - 1, so the matrix for groups of 8 sits at index 7; entries for
  // sizes that are not powers of two stay null.
  for (int K = 1; K <= 32; K *= 2) {
    fwd[K - 1].assign(static_cast<size_t>(K) * K, 0.1f / K);
    inv[K - 1].assign(static_cast<size_t>(K) * K, 0.2f / K);
    // The diagonal overwrites the fill: for K = 4 the forward matrix has 1 on it and 0.025
    // elsewhere, the inverse 0.9 and 0.05. For K = 1 only the diagonal is left.
    for (int i = 0; i < K; ++i) fwd[K - 1][i * K + i] = 1.0f, inv[K - 1][i * K + i] = 0.9f;
    fwd_ptr[K - 1] = fwd[K - 1].data();
    inv_ptr[K - 1] = inv[K - 1].data();
  }
  const SameAs cases[] = {
      {"thr 7", 7, cv::cofil_thr_video6ME_ONE_7, cv::cofil_thr_video6ME_ONE, false},
      {"thr 9", 9, cv::cofil_thr_video6ME_ONE_9, cv::cofil_thr_video6ME_ONE, false},
      {"thr 8", 8, cv::cofil_thr_video6ME_ONE_8, cv::cofil_thr_video6ME_ONE, false},
      {"thr cells 8", 8, cv::cofil_thr_video6ME_ONE_any1D_8, cv::cofil_thr_video6ME_ONE_any1D,
       true},
      {"wiener 6", 6, cv::cofil_wiener_video6ME_ONE_6, cv::cofil_wiener_video6ME_ONE, false},
      {"wiener 7", 7, cv::cofil_wiener_video6ME_ONE_7, cv::cofil_wiener_video6ME_ONE, false},
      {"wiener 8", 8, cv::cofil_wiener_video6ME_ONE_8, cv::cofil_wiener_video6ME_ONE, false},
      {"wiener cells 6", 6, cv::cofil_wiener_video6ME_ONE_any1D_6,
       cv::cofil_wiener_video6ME_ONE_any1D, true},
  };
  for (const SameAs& s : cases) {
    SCOPED_TRACE(s.what);
    Shape shape = kShapes[0];
    // For every n one of 26 - n and 27 - n is odd, so the step of 2 never divides both ranges of
    // block positions.
    shape.M = 26, shape.N = 27, shape.n = s.n, shape.sparse = 40;
    literal::Case c = fixtures::make_case(shape, 30, true);
    if (s.cells) c.fwd_group = fwd_ptr, c.inv_group = inv_ptr;
    std::vector<float> a, b;
    // params_of sizes the vector before storing its pointer, so a and b may start empty but must
    // outlive the calls.
    s.fixed(fixtures::params_of(c, a));
    s.general(fixtures::params_of(c, b));
    EXPECT_TRUE(fixtures::same_bits(a, b));
  }
}

// Column-major matrices of the two-level passes: analysis F (y = F·x) and P
// with Pᵀ the synthesis, so that T·B·Tᵀ and Pᵀ·S·P are the fixed transform.
void two_level_matrices(std::vector<float>& T, std::vector<float>& P) {
  T.assign(64, 0.0f);
  P.assign(64, 0.0f);
  // A unit vector through a pass yields one column of its matrix. For j = 2 the analysis fills
  // T[16] to T[23], while the synthesis goes to P[2], P[10], up to P[58], which is row 2.
  for (int j = 0; j < 8; ++j) {
    float e[8] = {}, y[8];
    e[j] = 1.0f;
    forBior15L2Row(e, y);
    for (int i = 0; i < 8; ++i) T[i + 8 * j] = y[i];
    invBior15L2Row(e, y);
    for (int i = 0; i < 8; ++i) P[j + 8 * i] = y[i];  // P = Gᵀ
  }
}

TEST(EarlyTwoLevelVariant, IsChosenByItsAnalysisMatrixAndAgreesWithItsMatrices) {
  Shape shape = kShapes[0];
  shape.M = 26, shape.N = 28, shape.n = 8;
  literal::Case c = fixtures::make_case(shape, 31, true);
  // Replaces the DCT before params_of takes pointers to the matrices, so the selection and both
  // runs see the same pair.
  two_level_matrices(c.Tm, c.Pm);
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 8, c.Tm.data()),
            cv::EarlyThrVariant::bior15_2level_8);
  std::vector<float> fixed, by_matrix;
  cv::cofil_thr_video6ME_ONE_8_bior15_2level(fixtures::params_of(c, fixed));
  cv::cofil_thr_video6ME_ONE_8(fixtures::params_of(c, by_matrix));
  ASSERT_EQ(fixed.size(), by_matrix.size());
  double worst = 0;
  for (size_t i = 0; i < fixed.size(); ++i)
    worst = std::max(worst, static_cast<double>(std::fabs(fixed[i] - by_matrix[i])));
  // A tolerance instead of equal bits: the passes and the matrix products round in different
  // orders.
  EXPECT_LT(worst, 1e-4);
}

TEST(EarlyVariantChoice, FollowsCellsBlockSizeAndFingerprints) {
  std::vector<float> T(64, 0.0f);
  // Zeroes the matrix, then spreads the sum over three entries: 0.2040 becomes -0.296 + 0.25 +
  // 0.25. The pointer returned is to the shared T, so each call replaces the previous matrix.
  auto with_sum = [&](int a, int b, int c, float sum) {
    std::fill(T.begin(), T.end(), 0.0f);
    T[a] = sum - 0.5f, T[b] = 0.25f, T[c] = 0.25f;
    return T.data();
  };
  using Thr = cv::EarlyThrVariant;
  using Wie = cv::EarlyWienerVariant;
  // Group matrices (first argument false) take precedence: a sum of 1.222225 does not lead to the
  // two-level variant here.
  EXPECT_EQ(cv::select_thr_video6ME_ONE(false, 8, with_sum(2, 11, 49, 1.222225f)), Thr::any1D_8);
  EXPECT_EQ(cv::select_thr_video6ME_ONE(false, 7, T.data()), Thr::any1D);
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 8, with_sum(2, 11, 49, 1.2227f)),
            Thr::bior15_2level_8);
  // The match is tolerant but narrow: 0.2040 is accepted and 0.2050 already falls back to the
  // matrix variant.
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 8, with_sum(2, 11, 49, 0.2040f)), Thr::bior15_8);
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 8, with_sum(2, 11, 49, 0.2050f)), Thr::matrix_8);
  // A NaN sum must fail the match, which depends on how the comparison is written, since every
  // ordered comparison with NaN is false.
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 8, with_sum(2, 11, 49, NAN)), Thr::matrix_8);
  // The null matrix checks that sizes other than 8 are decided without reading it.
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 7, nullptr), Thr::matrix_7);
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 9, nullptr), Thr::matrix_9);
  EXPECT_EQ(cv::select_thr_video6ME_ONE(true, 5, nullptr), Thr::general);

  // Among the Wiener variants with group matrices only size 6 has its own; size 8 goes to the
  // general one.
  EXPECT_EQ(cv::select_wiener_video6ME_ONE(false, 8, with_sum(7, 40, 16, 0.804652f)), Wie::any1D);
  EXPECT_EQ(cv::select_wiener_video6ME_ONE(false, 6, nullptr), Wie::any1D_6);
  EXPECT_EQ(cv::select_wiener_video6ME_ONE(true, 8, with_sum(7, 40, 16, 0.8050f)), Wie::dct_8);
  EXPECT_EQ(cv::select_wiener_video6ME_ONE(true, 8, with_sum(7, 40, 16, 0.8060f)), Wie::matrix_8);
  EXPECT_EQ(cv::select_wiener_video6ME_ONE(true, 6, nullptr), Wie::matrix_6);
  EXPECT_EQ(cv::select_wiener_video6ME_ONE(true, 7, nullptr), Wie::matrix_7);
  EXPECT_EQ(cv::select_wiener_video6ME_ONE(true, 9, nullptr), Wie::general);
}

TEST(VideoVariantChoice, FollowsCellsBlockSizeAndFingerprints) {
  std::vector<float> T(64, 0.0f);
  T[2] = 0.2040f - 0.5f, T[11] = 0.25f, T[49] = 0.25f;
  EXPECT_EQ(cv::select_thr_video(false, 8, T.data()), cv::ThrVideoVariant::any1D);
  EXPECT_EQ(cv::select_thr_video(true, 8, T.data()), cv::ThrVideoVariant::bior15_8);
  // Moves the sum from 0.2040 to 0.2050, just out of tolerance, through a single entry.
  T[2] += 0.001f;
  EXPECT_EQ(cv::select_thr_video(true, 8, T.data()), cv::ThrVideoVariant::matrix_8);
  EXPECT_EQ(cv::select_thr_video(true, 7, nullptr), cv::ThrVideoVariant::general);
  // The Wiener fingerprint reads entries 7, 40 and 16, none of them shared with 2, 11 and 49, so
  // what the checks above left in T does not disturb this sum.
  T[7] = 0.8040f - 0.5f, T[40] = 0.25f, T[16] = 0.25f;
  EXPECT_EQ(cv::select_wiener_video(true, 8, T.data()), cv::WienerVideoVariant::dct_8);
  EXPECT_EQ(cv::select_wiener_video(false, 8, T.data()), cv::WienerVideoVariant::any1D);
  EXPECT_EQ(cv::select_wiener_video(true, 7, nullptr), cv::WienerVideoVariant::matrix_7);
  // Size 6 has no variant of its own here, unlike in the early Wiener choice.
  EXPECT_EQ(cv::select_wiener_video(true, 6, nullptr), cv::WienerVideoVariant::general);
}

}  // namespace
