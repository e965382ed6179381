// The choice of routine, and the routines against each other: the size-8
// routines give the general routines' bits at block size 8, the fixed
// biorthogonal passes agree with the caller's-matrix path fed the same
// transform, a negative prefilter forms the full-spectrum groups, and a 1 x 1
// group matrix of 1 is the Haar path for single-block groups, longer best
// lists form the same groups, and predictive windows near the bottom stay
// within the ring's band.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bior15_2level_8.h"
#include "bior15_8.h"
#include "random_case_support.h"
#include "sharpen_routines.h"

namespace cofil::sharpen {
namespace {

using cofil::test_support::dct_matrix;
using V = SharpenVariant;

// An 8 x 8 column-major matrix T with F·B·Fᵀ = T·B·Tᵀ for the row pass `pass`.
template <class Pass>
std::vector<float> matrix_of(Pass pass) {
  std::vector<float> T(64);
  for (int b = 0; b < 8; ++b) {
    float e[8] = {}, out[8];
    e[b] = 1.0f;
    pass(e, out);
    for (int a = 0; a < 8; ++a) T[a + b * 8] = out[a];
  }
  return T;
}

// P with Pᵀ·S·P = Q·S·Qᵀ, Q the matrix of the inverse row pass.
template <class Pass>
std::vector<float> inverse_matrix_of(Pass pass) {
  const std::vector<float> Q = matrix_of(pass);
  std::vector<float> P(64);
  for (int a = 0; a < 8; ++a)
    for (int b = 0; b < 8; ++b) P[a + b * 8] = Q[b + a * 8];
  return P;
}

TEST(SharpenDispatch, RoutineByPrefilterCellsSizeAndFingerprint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> two_level = matrix_of(forBior15L2Row);
  // The three-level matrix itself sums to 1.114511 there; its print names it
  // only with element 49 set to meet the constant.
  std::vector<float> three_level = matrix_of(forBior15Row);
  three_level[49] = 0.20358169f - (three_level[2] + three_level[11]);
  std::vector<float> dct = dct_matrix(8);
  // A sum exactly 0.001 from the three-level print: (0 + 0) + T[49].
  std::vector<float> at_tolerance(64, 0.0f), nan_print(64, 0.0f);
  at_tolerance[49] = 0.20358169f + 0.001f;
  nan_print[49] = nan;
  struct Row {
    int n;
    float prefilter;
    bool cells_empty;
    const std::vector<float>* T;
    V expected;
  } rows[] = {
      {8, 0.0f, true, &two_level, V::kBior15TwoLevel},
      {8, -0.0f, true, &three_level, V::kBior15},
      {8, 0.0f, true, &dct, V::kSize8},
      {8, 0.0f, true, &at_tolerance, V::kSize8},
      {8, 0.0f, true, &nan_print, V::kSize8},
      {7, 0.0f, true, &dct, V::kSize7},
      {5, 0.0f, true, &dct, V::kGeneral},
      {9, 0.0f, true, &dct, V::kGeneral},
      {8, 0.0f, false, &three_level, V::kAny1D8},
      {7, 0.0f, false, &dct, V::kAny1D},
      {8, nan, true, &three_level, V::kThr2D8},
      {7, -1.0f, true, &dct, V::kThr2D},
      {8, 2.0f, false, &two_level, V::kAny1DThr2D8},
      {3, nan, false, &dct, V::kAny1DThr2D},
  };
  for (const Row& r : rows)
    EXPECT_EQ(sharpen_variant(r.n, r.prefilter, r.cells_empty, r.T->data()), r.expected)
        << "n " << r.n << " prefilter " << r.prefilter << " cells empty " << r.cells_empty;
  // The elements are only read for the fingerprint.
  EXPECT_EQ(sharpen_variant(5, 0.0f, true, nullptr), V::kGeneral);
  EXPECT_EQ(sharpen_variant(8, 1.0f, true, nullptr), V::kThr2D8);
}

// One 8 x 8 call on a smooth noisy image with the DCT pair.
struct Call {
  std::vector<double> image, window;
  std::vector<float> T, P, weights, estimate;
  std::vector<std::vector<float>> cells;
  std::vector<const float*> tables;
  SharpenParams p{};

  explicit Call(int n = 8, int M = 30, int N = 27) : T(dct_matrix(n)), P(T) {
    image.resize(M * N);
    unsigned state = 7;
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) {
        state = state * 1103515245u + 12345u;
        const double noise = ((state >> 8) % 1000) / 1000.0 - 0.5;
        image[i + j * M] = 0.5 + 0.3 * std::sin(i * 0.35) * std::cos(j * 0.25) + 0.15 * noise;
      }
    window.assign(n * n, 1.0);
    for (int k = 0; k < n * n; ++k) window[k] = 0.5 + 0.5 * ((k * 7) % 5) / 4.0;
    weights.assign(std::max(n * n, 8), 1.0f);
    weights[3] = 1.5f;
    weights[7] = 2.0f;
    estimate.assign(M * N, 0.0f);
    // Random-looking but well-conditioned group matrices.
    cells.assign(64, {});
    tables.assign(64, nullptr);
    for (int k = 1; k <= 64; k *= 2) {
      cells[k - 1].assign(k * k, 0.0f);
      for (int x = 0; x < k * k; ++x)
        cells[k - 1][x] = (x % (k + 1) == 0 ? 1.0f : 0.0f) + 0.01f * ((x * 13) % 7 - 3);
      tables[k - 1] = cells[k - 1].data();
    }
    p.noisy = image.data();
    p.estimate = estimate.data();
    p.M = M;
    p.N = N;
    p.step = 2;
    p.block_size = n;
    p.max_group_size = 16;
    p.threshold_factor = 2.7f;
    p.sigma = 0.08f;
    p.match_threshold = 0.4f;
    p.search_radius = 4;
    p.sparse_count_threshold = 12;
    p.fwd_block_transform = T.data();
    p.inv_block_transform = P.data();
    p.fwd_group_tables = tables.data();
    p.inv_group_tables = tables.data();
    p.coeff_weights = weights.data();
    p.kaiser_window = window.data();
    p.predict_radius = 1;
    p.full_search_period = 3;
    p.sharpen_exponent = 0.8f;
    p.skip_grouped = false;
  }

  std::vector<float> run(void (*routine)(const SharpenParams&)) {
    estimate.assign(estimate.size(), 0.0f);
    routine(p);
    return estimate;
  }
};

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(SharpenRoutines, Size8RoutinesGiveTheGeneralBits) {
  struct Pair {
    void (*fixed)(const SharpenParams&);
    void (*general)(const SharpenParams&);
    float prefilter;
  } pairs[] = {
      {cofil_thr_sharpen_var_8, cofil_thr_sharpen_var, 0.0f},
      {cofil_thr_sharpen_var_any1D_8, cofil_thr_sharpen_var_any1D, 0.0f},
      {cofil_thr_sharpen_var_thr2D_8, cofil_thr_sharpen_var_thr2D, 1.5f},
      {cofil_thr_sharpen_var_any1D_thr2D_8, cofil_thr_sharpen_var_any1D_thr2D, 1.5f},
  };
  for (const Pair& pair : pairs) {
    for (bool skip : {false, true}) {
      Call c;
      c.p.prefilter_factor = pair.prefilter;
      c.p.skip_grouped = skip;
      EXPECT_TRUE(same_bits(c.run(pair.fixed), c.run(pair.general)))
          << "prefilter " << pair.prefilter << " skip " << skip;
    }
  }
}

double largest_gap(const std::vector<float>& a, const std::vector<float>& b) {
  double gap = 0;
  for (size_t i = 0; i < a.size(); ++i) gap = std::max(gap, std::fabs(double(a[i]) - b[i]));
  return gap;
}

TEST(SharpenRoutines, FixedPassesAgreeWithTheirMatrices) {
  struct Row {
    void (*fixed)(const SharpenParams&);
    std::vector<float> T, P;
  } rows[] = {
      {cofil_thr_sharpen_var_8_bior15, matrix_of(forBior15Row), inverse_matrix_of(invBior15Row)},
      {cofil_thr_sharpen_var_8_bior15_2level, matrix_of(forBior15L2Row),
       inverse_matrix_of(invBior15L2Row)},
  };
  for (Row& r : rows) {
    Call c;
    c.T = r.T;
    c.P = r.P;
    c.p.fwd_block_transform = c.T.data();
    c.p.inv_block_transform = c.P.data();
    const std::vector<float> by_matrix = c.run(cofil_thr_sharpen_var_8);
    EXPECT_LT(largest_gap(c.run(r.fixed), by_matrix), 2e-5);
    // A fixed transform of the other orientation would be far off.
    for (int a = 0; a < 8; ++a)
      for (int b = 0; b < 8; ++b) c.T[a + b * 8] = r.T[b + a * 8];
    EXPECT_GT(largest_gap(c.run(cofil_thr_sharpen_var_8), by_matrix), 1e-3);
  }
}

TEST(SharpenRoutines, NegativePrefilterFormsTheFullSpectrumGroups) {
  struct Row {
    void (*plain)(const SharpenParams&);
    void (*listed)(const SharpenParams&);
  } rows[] = {
      {cofil_thr_sharpen_var, cofil_thr_sharpen_var_thr2D},
      {cofil_thr_sharpen_var_any1D, cofil_thr_sharpen_var_any1D_thr2D},
  };
  for (const Row& r : rows) {
    for (int n : {5, 8}) {
      Call c(n);
      const std::vector<float> plain = c.run(r.plain);
      c.p.prefilter_factor = -1.0f;
      EXPECT_TRUE(same_bits(c.run(r.listed), plain)) << "n " << n;
      // A large prefilter lists nothing: matching on the means alone.
      c.p.prefilter_factor = 1e6f;
      EXPECT_FALSE(same_bits(c.run(r.listed), plain)) << "n " << n;
    }
  }
}

TEST(SharpenRoutines, UnitGroupMatrixIsTheHaarPathForSingleBlocks) {
  for (int n : {5, 8}) {
    Call c(n);
    c.p.max_group_size = 1;
    const std::vector<float> haar = c.run(cofil_thr_sharpen_var);
    c.cells[0] = {1.0f};
    c.tables[0] = c.cells[0].data();
    EXPECT_TRUE(same_bits(c.run(cofil_thr_sharpen_var_any1D), haar)) << "n " << n;
  }
}

// Groups never exceed 64 blocks, so a longer best list forms the same groups;
// a max_group_size near the int range must not take a list of that length.
TEST(SharpenRoutines, LongerBestListsFormTheGroupsOf64) {
  void (*routines[])(const SharpenParams&) = {cofil_thr_sharpen_var, cofil_thr_sharpen_var_any1D,
                                              cofil_thr_sharpen_var_thr2D};
  for (auto routine : routines) {
    Call c;
    c.p.match_threshold = 1e9f;  // every candidate is accepted: groups of 64
    c.p.prefilter_factor = routine == cofil_thr_sharpen_var_thr2D ? 1.5f : 0.0f;
    c.p.max_group_size = 64;
    const std::vector<float> of64 = c.run(routine);
    for (int n2 : {65, 100, std::numeric_limits<int>::max()}) {
      c.p.max_group_size = n2;
      EXPECT_TRUE(same_bits(c.run(routine), of64)) << "max_group_size " << n2;
    }
  }
}

// Near the bottom the write slot stays while the band top wraps past it, and
// one predictive window can reach across both seams. Slots beyond the band top
// hold rows that left the band; grouping them would put their blocks rows
// outside the image (caught by the sanitized build) or at the wrong place.
TEST(SharpenRoutines, PredictiveWindowsStayInTheBand) {
  for (int M : {6, 7, 9}) {
    Call c(1, M, 8);
    c.p.search_radius = 3;
    c.p.predict_radius = 3;
    c.p.full_search_period = 4;
    c.p.step = 1;
    c.p.max_group_size = 15;
    c.p.match_threshold = 1e9f;  // every candidate is accepted
    c.p.sparse_count_threshold = 0;
    const std::vector<float> est = c.run(cofil_thr_sharpen_var);
    for (float v : est) ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << "M " << M;
  }
}

}  // namespace
}  // namespace cofil::sharpen
