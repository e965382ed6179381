// The sharpening routines against the plain version of the stage, bit for
// bit, on many small random cases: every routine, block sizes 1 to 9, radii 0
// to 3, groups up to 70, steps from 0, predictive windows and periods, skipping
// on and off, exponents below, at and above 1, caller's group matrices,
// prefilter lists with negative factors, dark images (groups that are not
// sharpened), images of few grey levels (ties in the best list) and NaN pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "literal_sharpen.h"
#include "random_case_support.h"
#include "sharpen_routines.h"

namespace cofil::sharpen {
namespace {

using cofil::test_support::dct_matrix;
using cofil::test_support::first_difference;
using cofil::test_support::Random;

// Everything one call needs, owned together.
struct Case {
  std::vector<double> image, window;
  std::vector<float> T, P, weights, estimate;
  std::vector<std::vector<float>> fwd_cells, inv_cells;
  std::vector<const float*> fwd_tables, inv_tables;
  SharpenParams p{};
};

// Quantised levels, a smooth image with noise, a dark image whose groups
// mostly have a DC level of at most 0, or quantised levels with one NaN pixel
// (thresholds treat NaN differently with and without group matrices).
std::vector<double> make_image(Random& rnd, int M, int N, int style) {
  std::vector<double> im(M * N);
  const int levels = rnd.between(2, 5);
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < M; ++i) {
      double v;
      if (style == 0)
        v = rnd.between(0, levels) / double(levels);
      else if (style == 1)
        v = 0.5 + 0.3 * std::sin(i * 0.4) * std::cos(j * 0.3) + 0.2 * (rnd.uniform() - 0.5);
      else
        v = 0.3 * (rnd.uniform() - 0.7);
      im[i + j * M] = v;
    }
  if (style == 3) im[rnd.between(0, M * N - 1)] = std::nan("");
  return im;
}

void make_cells(Random& rnd, Case& c) {
  const int kind = rnd.between(0, 2);  // random, identity, or scaled identity
  c.fwd_cells.assign(64, {});
  c.inv_cells.assign(64, {});
  c.fwd_tables.assign(64, nullptr);
  c.inv_tables.assign(64, nullptr);
  for (int k = 1; k <= 64; k *= 2) {
    std::vector<float> F(k * k), I(k * k);
    for (int x = 0; x < k * k; ++x) {
      const bool diag = x % (k + 1) == 0;
      if (kind == 0) {
        F[x] = static_cast<float>(rnd.uniform() - 0.5 + (diag ? 1.0 : 0.0));
        I[x] = static_cast<float>(rnd.uniform() - 0.5 + (diag ? 1.0 : 0.0));
      } else {
        F[x] = diag ? (kind == 1 ? 1.0f : 0.75f) : 0.0f;
        I[x] = diag ? (kind == 1 ? 1.0f : 1.25f) : 0.0f;
      }
    }
    c.fwd_cells[k - 1] = F;
    c.inv_cells[k - 1] = I;
    c.fwd_tables[k - 1] = c.fwd_cells[k - 1].data();
    c.inv_tables[k - 1] = c.inv_cells[k - 1].data();
  }
}

// Points the parameters at the case's arrays, the group tables only with cells.
void point_at_arrays(Case& c, bool cells) {
  SharpenParams& p = c.p;
  p.noisy = c.image.data();
  p.estimate = c.estimate.data();
  p.fwd_block_transform = c.T.data();
  p.inv_block_transform = c.P.data();
  p.coeff_weights = c.weights.data();
  p.kaiser_window = c.window.data();
  p.fwd_group_tables = cells ? c.fwd_tables.data() : nullptr;
  p.inv_group_tables = cells ? c.inv_tables.data() : nullptr;
}

Case random_case(Random& rnd, SharpenVariant v) {
  const literal_sharpen::Shape sh = literal_sharpen::shape_of(v);
  Case c;
  int n = sh.fixed;
  if (!n) {
    n = rnd.between(1, 7);
    if (n == 7) n = 9;
  }
  if (sh.prefilter && n > 8) n = 5;
  SharpenParams& p = c.p;
  p.block_size = n;
  p.M = n + rnd.between(0, 10);
  p.N = n + rnd.between(0, 10);
  const int H = p.M - n + 1;
  p.search_radius = std::min(rnd.between(0, 3), H);
  p.step = rnd.between(0, 4);
  p.max_group_size = rnd.between(0, 3) == 0 ? rnd.between(33, 70) : rnd.between(1, 16);
  p.predict_radius = rnd.between(-1, 3);
  p.full_search_period = rnd.between(1, 4);
  p.sigma = static_cast<float>(0.02 + 0.2 * rnd.uniform());
  p.threshold_factor = static_cast<float>(rnd.uniform() * 3.0);
  p.match_threshold =
      static_cast<float>(rnd.between(0, 6) == 0 ? -0.1 : rnd.uniform() * n * n * 0.3);
  p.sparse_count_threshold = rnd.between(0, 40);
  p.prefilter_factor = sh.prefilter ? static_cast<float>(rnd.uniform() * 3.0 - 0.5) : 0.0f;
  const float exponents[] = {1.0f, 0.5f, 0.8f, 1.3f, 0.0f};
  p.sharpen_exponent = exponents[rnd.between(0, 4)];
  p.skip_grouped = rnd.between(0, 1) == 1;

  c.image = make_image(rnd, p.M, p.N, rnd.between(0, 3));
  const int S = n * n;
  if (sh.tx == literal_sharpen::Shape::MATRIX) {
    c.T = dct_matrix(n);
    c.P = c.T;
    if (rnd.between(0, 2) == 0)
      for (auto& x : c.P) x = static_cast<float>(x * (0.9 + 0.2 * rnd.uniform()));
  } else {
    c.T.assign(S, 0.0f);
    c.P.assign(S, 0.0f);
  }
  c.weights.resize(std::max(S, 8));
  for (auto& w : c.weights)
    w = static_cast<float>(rnd.between(0, 9) == 0 ? 0.0 : 0.5 + rnd.uniform());
  c.window.resize(S);
  for (auto& w : c.window) w = 0.1 + rnd.uniform();
  if (sh.cells) make_cells(rnd, c);
  c.estimate.assign(p.M * p.N, -1.0f);
  point_at_arrays(c, sh.cells);
  return c;
}

constexpr SharpenVariant kEveryVariant[] = {
    SharpenVariant::kGeneral,    SharpenVariant::kSize7,          SharpenVariant::kSize8,
    SharpenVariant::kBior15,     SharpenVariant::kBior15TwoLevel, SharpenVariant::kAny1D,
    SharpenVariant::kAny1D8,     SharpenVariant::kThr2D,          SharpenVariant::kThr2D8,
    SharpenVariant::kAny1DThr2D, SharpenVariant::kAny1DThr2D8};

TEST(SharpenMatchesLiteral, EveryRoutineToTheBit) {
  Random rnd(2026);
  for (int trial = 0; trial < 600; ++trial) {
    const SharpenVariant v = kEveryVariant[trial % 11];
    Case c = random_case(rnd, v);
    run_sharpen_variant(v, c.p);
    const std::vector<float> expected = literal_sharpen::run(c.p, v);
    const size_t at = first_difference(c.estimate, expected);
    ASSERT_EQ(at, c.estimate.size())
        << "trial " << trial << " variant " << static_cast<int>(v) << " n " << c.p.block_size
        << " M " << c.p.M << " N " << c.p.N << " r " << c.p.search_radius << " step " << c.p.step
        << " N2 " << c.p.max_group_size << " g " << c.p.predict_radius << " h "
        << c.p.full_search_period << " a " << c.p.sharpen_exponent << " skip " << c.p.skip_grouped
        << ": " << c.estimate[at] << " vs " << expected[at];
  }
}

// Case c, its size or settings changed, run on a new image of its size in
// variant v: the routine gives the literal's bits.
void expect_literal_on_new_image(Random& rnd, Case& c, SharpenVariant v) {
  const SharpenParams& p = c.p;
  c.image = make_image(rnd, p.M, p.N, 1);
  c.estimate.assign(p.M * p.N, -1.0f);
  point_at_arrays(c, literal_sharpen::shape_of(v).cells);
  run_sharpen_variant(v, c.p);
  EXPECT_EQ(first_difference(c.estimate, literal_sharpen::run(c.p, v)), c.estimate.size())
      << "variant " << static_cast<int>(v) << " n " << p.block_size;
}

// Groups of 64 blocks (the longest Haar transform and the level factors of
// its upper half), in every routine: a radius of 4 offers 80 candidates and
// the threshold accepts them all.
TEST(SharpenMatchesLiteral, GroupsOf64) {
  for (SharpenVariant v : kEveryVariant) {
    Random rnd(11);
    Case c = random_case(rnd, v);
    SharpenParams& p = c.p;
    p.M = p.block_size + 12;
    p.N = p.block_size + 13;
    p.search_radius = 4;
    p.step = 3;
    p.max_group_size = 64;
    p.full_search_period = 2;
    p.predict_radius = 2;
    p.match_threshold = 1e9f;
    p.sharpen_exponent = 0.7f;
    expect_literal_on_new_image(rnd, c, v);
  }
}

// A search radius of every block row, the largest accepted, in every routine
// on a tall image: the ring has more than twice the image's block rows, the
// stage stores only the image's, and the skip rule reads the radius itself.
TEST(SharpenMatchesLiteral, RadiusOfEveryBlockRow) {
  for (SharpenVariant v : kEveryVariant) {
    Random rnd(5);
    Case c = random_case(rnd, v);
    SharpenParams& p = c.p;
    p.M = p.block_size + 31;
    p.N = p.block_size + 35;
    p.search_radius = p.M - p.block_size + 1;
    p.step = 2;
    p.full_search_period = 3;
    p.predict_radius = 2;
    p.skip_grouped = true;
    expect_literal_on_new_image(rnd, c, v);
  }
}

// Values exactly at the thresholds and groups of zero DC level: 2 x 2 blocks
// with the identity transform on a checkerboard of 0 and 0.5 deviate by exactly
// ±0.25 = τ = τp from their means (the left half is black), and on one of
// -0.5 and 0.5 every block has mean 0.
TEST(SharpenMatchesLiteral, ThresholdTiesAndDarkGroups) {
  const SharpenVariant variants[] = {SharpenVariant::kGeneral, SharpenVariant::kAny1D,
                                     SharpenVariant::kThr2D, SharpenVariant::kAny1DThr2D};
  for (SharpenVariant v : variants) {
    Random rnd(7);
    Case c = random_case(rnd, SharpenVariant::kAny1D);
    SharpenParams& p = c.p;
    p.block_size = 2;
    p.M = 10;
    p.N = 12;
    p.search_radius = 2;
    p.step = 1;
    p.max_group_size = 8;
    p.predict_radius = 1;
    p.full_search_period = 2;
    p.sigma = 0.25f;
    p.threshold_factor = 1.0f;
    p.match_threshold = 1.0f;
    p.sparse_count_threshold = 3;
    p.sharpen_exponent = 0.8f;
    p.skip_grouped = false;
    const bool prefilter = v == SharpenVariant::kThr2D || v == SharpenVariant::kAny1DThr2D;
    p.prefilter_factor = prefilter ? 1.0f : 0.0f;
    c.image.assign(p.M * p.N, 0.0);
    for (int j = p.N / 2; j < p.N; ++j)
      for (int i = 0; i < p.M; ++i) c.image[i + j * p.M] = (i + j) % 2 ? 0.5 : 0.0;
    c.T = {1.0f, 0.0f, 0.0f, 1.0f};
    c.P = c.T;
    c.weights.assign(8, 1.0f);
    c.window.assign(4, 1.0);
    for (int k = 1; k <= 64; k *= 2) {
      std::vector<float>& F = c.fwd_cells[k - 1];
      for (int x = 0; x < k * k; ++x) F[x] = x % (k + 1) == 0 ? 1.0f : 0.0f;
      c.inv_cells[k - 1] = F;
    }
    c.estimate.assign(p.M * p.N, -1.0f);
    point_at_arrays(c, true);

    run_sharpen_variant(v, p);
    const std::vector<float> expected = literal_sharpen::run(p, v);
    EXPECT_EQ(first_difference(c.estimate, expected), c.estimate.size())
        << "variant " << static_cast<int>(v);
    // Groups of DC level 0 whose blocks keep their ±0.5 deviations are not
    // sharpened: the stage weights them by their count, and no power of 0 turns
    // them into NaN.
    for (int j = 0; j < p.N; ++j)
      for (int i = 0; i < p.M; ++i) c.image[i + j * p.M] = (i + j) % 2 ? 0.5 : -0.5;
    run_sharpen_variant(v, p);
    EXPECT_EQ(first_difference(c.estimate, literal_sharpen::run(p, v)), c.estimate.size());
    for (float e : c.estimate) ASSERT_TRUE(e >= 0.0f && e <= 1.0f) << static_cast<int>(v);
  }
}

}  // namespace
}  // namespace cofil::sharpen
