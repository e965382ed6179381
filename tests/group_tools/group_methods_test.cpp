// The group methods through the walk over a match table, on small fixtures
// with known results: thresholds and their weights, Wiener gains, kept
// counts, analysis and synthesis of stacked spectra, weights alone, the
// call-out (with a stand-in for the host) and an unknown method.
#include "group_methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "group_processor.h"
#include "group_support.h"

namespace cofil::group_tools {
namespace {

using fixtures::random_values;

TEST(ThresholdGroup, HardAndSoftThresholdsCompareStrictly) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    bool hard;
    float c, t, shrunk, ratio;
    int kept;
  } cases[] = {
      {true, 2.0f, 1.0f, 2.0f, 1.0f, 1},         {true, -2.0f, 1.0f, -2.0f, 1.0f, 1},
      {true, 1.0f, 1.0f, 0.0f, 0.0f, 0},         {true, -1.0f, 1.0f, 0.0f, 0.0f, 0},
      {true, 0.5f, 0.0f, 0.5f, 1.0f, 1},         {true, 0.0f, 0.0f, 0.0f, 0.0f, 0},
      {false, 3.0f, 1.0f, 2.0f, 2.0f / 3.0f, 1}, {false, -3.0f, 1.0f, -2.0f, 2.0f / 3.0f, 1},
      {false, 1.0f, 1.0f, 0.0f, 0.0f, 0},        {false, -0.5f, 1.0f, 0.0f, 0.0f, 0},
      {false, inf, 1.0f, inf, std::nanf(""), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.hard ? "hard " : "soft ") << c.c << " vs " << c.t);
    GroupRecord r;
    r.n = 1;
    r.k = 1;
    r.nn = 1;
    r.nnk = 1;
    r.spectra_3d = AlignedBuffer<float>(1);
    r.spectra_3d.get()[0] = c.c;
    float ratio = -1.0f;
    EXPECT_EQ(threshold_group(r, &c.t, &ratio, c.hard), c.kept);
    EXPECT_EQ(r.spectra_3d.get()[0], c.shrunk);
    if (std::isnan(c.ratio)) {
      EXPECT_TRUE(std::isnan(ratio));
    } else {
      EXPECT_FLOAT_EQ(ratio, c.ratio);
    }
  }
}

// Records what the processor passes out and answers with a chosen result.
class FakeCallback : public GroupCallback {
 public:
  enum class Answer { inputs, fail };
  explicit FakeCallback(Answer a) : answer_(a) {}
  void prepare(int n, int k, float** first, float** second) override {
    in_[0].assign(static_cast<std::size_t>(n) * n * k, 0.0f);
    in_[1].assign(in_[0].size(), 0.0f);
    *first = in_[0].data();
    *second = in_[1].data();
  }
  bool call(const float* results[3], float* scalar) override {
    ++calls;
    if (answer_ == Answer::fail) return false;
    // The first stack back as the estimate, the second as both weights.
    results[0] = in_[0].data();
    results[1] = in_[1].data();
    results[2] = in_[1].data();
    *scalar = 7.0f;
    return true;
  }
  void release() override { ++releases; }
  int calls = 0, releases = 0;

 private:
  Answer answer_;
  std::vector<float> in_[2];
};

// A 6 x 5 image, 2 x 2 blocks and two overlapping groups (3 and 4 blocks).
struct Fixture {
  static constexpr int M = 6, N = 5, n = 2, d = 4, G = 2;
  std::vector<float> image = random_values(M * N, 31, 0.0f, 1.0f);
  std::vector<float> second = random_values(M * N, 32, 0.0f, 1.0f);
  std::vector<std::int32_t> table = {1, 8, 15, 0, 8, 9, 22, 3};
  std::vector<float> window = {1.0f, 0.5f, 0.25f, 2.0f};  // column-major 2 x 2
  fixtures::Transforms transforms;
  std::vector<std::vector<float>> thresholds;  // entry k - 1, n^2 x k column-major
  std::vector<float> weights = {0.5f, 3.0f};

  explicit Fixture(bool orthonormal = false)
      : transforms(
            n, d, orthonormal ? fixtures::dct_matrix(n) : fixtures::identity(n),
            orthonormal ? fixtures::transposed(fixtures::dct_matrix(n), n) : fixtures::identity(n),
            false, [&](int k, int) {
              return orthonormal ? fixtures::dct_matrix(k) : fixtures::identity(k);
            }) {
    for (int k = 1; k <= d; ++k) thresholds.emplace_back(n * n * k, 0.0f);
  }

  ProcessorInputs inputs(GroupMethod m) const {
    ProcessorInputs in;
    in.geometry = {M, N, 1, n, G, d, table.data(), false};
    in.transforms = transforms.set;
    in.source = image.data();
    in.second = second.data();
    for (const auto& t : thresholds) in.threshold_elements.push_back(t.data());
    in.hard = true;
    in.window = window.data();
    in.method = m;
    return in;
  }

  struct Outputs {
    std::vector<float> estimate, weight, weight_sq, counts, used;
    ProcessorOutputs views() {
      return {estimate.data(), weight.data(), weight_sq.data(), counts.data(), used.data()};
    }
  };
  Outputs outputs(std::size_t estimate_size = M * N) const {
    return {std::vector<float>(estimate_size, 0.0f), std::vector<float>(M * N, 0.0f),
            std::vector<float>(M * N, 0.0f), std::vector<float>(G, 0.0f),
            std::vector<float>(G, 0.0f)};
  }

  // Sum over the groups of w_g * window(r, c) * block pixel, for weights w_g.
  std::vector<double> weighted_sum(const std::vector<double>& w, bool of_pixels) const {
    std::vector<double> out(M * N, 0.0);
    for (int g = 0; g < G; ++g)
      for (int i = 0; i < d && table[g * d + i] != 0; ++i) {
        const int p = table[g * d + i] - 1;
        for (int y = 0; y < n; ++y)
          for (int x = 0; x < n; ++x)
            out[p + y + x * M] +=
                w[g] * window[y + x * n] * (of_pixels ? image[p + y + x * M] : 1.0);
      }
    return out;
  }
};

void expect_near(const std::vector<float>& got, const std::vector<double>& expected, double tol) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    ASSERT_NEAR(got[i], expected[i], tol * (1.0 + std::fabs(expected[i]))) << i;
}

TEST(GroupMethods, HardThresholdZeroGivesTheWeightedBlocks) {
  // Every non-zero coefficient survives a zero threshold, no noise is left
  // (s = 0), so the weight is 1 / 1e-5 and the blocks come back unchanged.
  const Fixture f;
  auto out = f.outputs();
  process_groups(f.inputs(GroupMethod::threshold), out.views());
  EXPECT_EQ(out.used, (std::vector<float>{100000.0f, 100000.0f}));
  EXPECT_EQ(out.counts, (std::vector<float>{-1.0f, -1.0f}));
  expect_near(out.estimate, f.weighted_sum({1e5, 1e5}, true), 1e-6);
  expect_near(out.weight, f.weighted_sum({1e5, 1e5}, false), 0.0);
  for (float v : out.weight_sq) EXPECT_EQ(v, 0.0f);
  // Thresholds are read only for the lengths that occur, 3 and 4.
  ProcessorInputs in = f.inputs(GroupMethod::threshold);
  in.threshold_elements[0] = in.threshold_elements[1] = nullptr;
  auto again = f.outputs();
  process_groups(in, again.views());
  EXPECT_EQ(again.estimate, out.estimate);
  EXPECT_EQ(again.weight, out.weight);
}

// Tables only for the lengths of the table's groups (3 and 4, or 2 and 4
// rounded down to powers of two), in the layout of the 3-D spectra; the
// elements of the other lengths are never read, whatever their size.
TEST(ThresholdTables, OnlyForTheGroupLengthsOfTheTable) {
  const Fixture f;
  const int nn = Fixture::n * Fixture::n;
  const std::vector<float> unread(1, 0.0f);  // too small to be read as n^2 x k
  for (const bool pow2 : {false, true}) {
    SCOPED_TRACE(pow2 ? "pow2" : "as listed");
    GroupGeometry geo = f.inputs(GroupMethod::threshold).geometry;
    geo.pow2_groups = pow2;
    std::vector<std::vector<float>> given(Fixture::d);
    std::vector<const float*> elements;
    for (int k = 1; k <= Fixture::d; ++k) {
      const bool used = pow2 ? k == 2 || k == 4 : k >= 3;
      if (used) given[k - 1] = random_values(nn * k, 60 + k);
      elements.push_back(used ? given[k - 1].data() : unread.data());
    }
    const ThresholdTables tables = threshold_tables(elements, geo);
    ASSERT_EQ(tables.size(), elements.size());
    for (int k = 1; k <= Fixture::d; ++k) {
      if (given[k - 1].empty()) {
        EXPECT_FALSE(tables[k - 1]) << k;
        continue;
      }
      for (int i = 0; i < k; ++i)
        for (int j = 0; j < nn; ++j)
          ASSERT_EQ(tables[k - 1].get()[j * k + i], given[k - 1][j + i * nn]) << k;
    }
  }
  EXPECT_TRUE(threshold_tables({}, f.inputs(GroupMethod::phi).geometry).empty());
}

TEST(GroupMethods, ThresholdOverEveryCoefficientZeroesTheEstimate) {
  Fixture f;
  for (auto& t : f.thresholds) t.assign(t.size(), 2.0f);  // image values are below 1
  auto out = f.outputs();
  process_groups(f.inputs(GroupMethod::threshold), out.views());
  for (float v : out.estimate) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(out.used, (std::vector<float>{100000.0f, 100000.0f}));
}

TEST(GroupMethods, ThresholdWeightIsTheInverseOfTheKeptNoise) {
  // Identity transforms and thresholds 0.5: the ratios mark the pixels above
  // 0.5, and the weight is 1 / (0.25 * their number).
  Fixture f;
  for (auto& t : f.thresholds) t.assign(t.size(), 0.5f);
  auto out = f.outputs();
  process_groups(f.inputs(GroupMethod::threshold), out.views());
  for (int g = 0; g < Fixture::G; ++g) {
    int above = 0;
    for (int i = 0; i < Fixture::d && f.table[g * Fixture::d + i] != 0; ++i) {
      const int p = f.table[g * Fixture::d + i] - 1;
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) above += f.image[p + y + x * Fixture::M] > 0.5f;
    }
    EXPECT_EQ(out.used[g], 1.0f / (0.25f * above)) << g;
  }
}

TEST(GroupMethods, KeptCountWeights) {
  const struct {
    float threshold;
    bool given_weights;
    std::vector<float> counts, used;
  } cases[] = {
      {2.0f, false, {0.0f, 0.0f}, {1.0f, 1.0f}},  // nothing kept: 1 / max(0, 1)
      {0.0f, false, {12.0f, 16.0f}, {1.0f / 12.0f, 1.0f / 16.0f}},
      {0.0f, true, {12.0f, 16.0f}, {0.5f, 3.0f}},  // the caller's weights win
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold);
    Fixture f;
    for (auto& t : f.thresholds) t.assign(t.size(), c.threshold);
    ProcessorInputs in = f.inputs(GroupMethod::kept_count);
    if (c.given_weights) in.group_weights = f.weights.data();
    auto out = f.outputs();
    process_groups(in, out.views());
    EXPECT_EQ(out.counts, c.counts);
    EXPECT_EQ(out.used, c.used);
    const std::vector<double> w(c.used.begin(), c.used.end());
    std::vector<double> w2 = {w[0] * w[0], w[1] * w[1]};
    expect_near(out.weight, f.weighted_sum(w, false), 1e-7);
    expect_near(out.weight_sq, f.weighted_sum(w2, false), 1e-7);
  }
}

TEST(GroupMethods, WienerGainsAgainstTheSecondSource) {
  // With zero noise levels every gain is P / P = 1, so the estimate is the
  // source; a coefficient whose second-source value is 0 too gets 0/0 = NaN,
  // which the matrix along the group spreads over both groups (0 * NaN).
  Fixture f;
  ProcessorInputs in = f.inputs(GroupMethod::wiener);
  auto out = f.outputs();
  process_groups(in, out.views());
  expect_near(out.estimate, f.weighted_sum({1e5, 1e5}, true), 1e-6);
  f.second[7] = 0.0f;  // pixel 7 is in block 8 of both groups
  in = f.inputs(GroupMethod::wiener);
  out = f.outputs();
  process_groups(in, out.views());
  EXPECT_TRUE(std::isnan(out.estimate[7]));
  EXPECT_EQ(out.estimate[4], 0.0f);  // no block covers pixel 4
}

TEST(GroupMethods, SpectraOutAndBackGiveTheBlockSums) {
  const Fixture f(true);
  const std::size_t stacked = 4 * Fixture::d * Fixture::G;
  auto phi = f.outputs(stacked);
  process_groups(f.inputs(GroupMethod::phi), phi.views());
  // Group 0 has three blocks: its fourth slot stays zero.
  for (int j = 0; j < 4; ++j) EXPECT_EQ(phi.estimate[4 * 3 + j], 0.0f);
  ProcessorInputs back = f.inputs(GroupMethod::phi_transpose);
  back.source = phi.estimate.data();
  back.source_stacked = true;
  auto out = f.outputs();
  process_groups(back, out.views());
  Fixture plain_window = Fixture(true);
  plain_window.window.assign(4, 1.0f);
  expect_near(out.estimate, plain_window.weighted_sum({1.0, 1.0}, true), 1e-5);
  for (float v : out.weight) EXPECT_EQ(v, 0.0f);
}

TEST(GroupMethods, GetWeightsCountsCoverage) {
  Fixture f;
  f.window.assign(4, 1.0f);
  for (bool given : {false, true}) {
    ProcessorInputs in = f.inputs(GroupMethod::get_weights);
    in.source = nullptr;  // not needed
    if (given) in.group_weights = f.weights.data();
    auto out = f.outputs();
    process_groups(in, out.views());
    const std::vector<double> x = given ? std::vector<double>{0.5, 3.0} : std::vector<double>{1, 1};
    expect_near(out.estimate, f.weighted_sum({1.0, 1.0}, false), 0.0);
    expect_near(out.weight, f.weighted_sum(x, false), 0.0);
    expect_near(out.weight_sq, f.weighted_sum({x[0] * x[0], x[1] * x[1]}, false), 0.0);
    EXPECT_EQ(out.used, (std::vector<float>{-1.0f, -1.0f}));
  }
}

TEST(GroupMethods, CallOutOnBlocksAndOnSpectra) {
  const Fixture f(true);
  {
    FakeCallback echo(FakeCallback::Answer::inputs);
    ProcessorInputs in = f.inputs(GroupMethod::external);
    in.callback = &echo;
    auto out = f.outputs();
    process_groups(in, out.views());
    EXPECT_EQ(echo.calls, 2);
    EXPECT_EQ(echo.releases, 2);
    Fixture unwindowed(true);
    unwindowed.window.assign(4, 1.0f);
    expect_near(out.estimate, unwindowed.weighted_sum({1, 1}, true), 1e-6);  // blocks unchanged
    std::swap(unwindowed.image, unwindowed.second);
    expect_near(out.weight, unwindowed.weighted_sum({1, 1}, true), 1e-6);
    EXPECT_EQ(out.counts, (std::vector<float>{7.0f, 7.0f}));
    EXPECT_EQ(out.used, (std::vector<float>{-1.0f, -1.0f}));
  }
  {
    // The spectra back unchanged: the blocks after the round trip, times
    // the window at weight 1 / max(7, 1).
    FakeCallback echo(FakeCallback::Answer::inputs);
    ProcessorInputs in = f.inputs(GroupMethod::external_spectrum);
    in.callback = &echo;
    auto out = f.outputs();
    process_groups(in, out.views());
    const double w = 1.0 / 7.0;
    expect_near(out.estimate, f.weighted_sum({w, w}, true), 1e-5);
    expect_near(out.weight, f.weighted_sum({w, w}, false), 1e-6);
    EXPECT_EQ(out.used, (std::vector<float>{1.0f / 7.0f, 1.0f / 7.0f}));
  }
}

TEST(GroupMethods, FailedCallOutsAddNothing) {
  const Fixture f;
  for (GroupMethod m : {GroupMethod::external, GroupMethod::external_spectrum}) {
    FakeCallback failing(FakeCallback::Answer::fail);
    ProcessorInputs in = f.inputs(m);
    in.callback = &failing;
    auto out = f.outputs();
    process_groups(in, out.views());
    for (const auto* v : {&out.estimate, &out.weight, &out.weight_sq})
      for (float x : *v) EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(out.counts, (std::vector<float>{-1.0f, -1.0f}));
    EXPECT_EQ(out.used, (std::vector<float>{-1.0f, -1.0f}));
    EXPECT_EQ(failing.releases, failing.calls);
  }
}

TEST(GroupMethods, GroupsWithoutBlocksAreSkipped) {
  Fixture f;
  f.table = {0, 8, 15, 0, 8, 9, 22, 3};  // group 0 begins with 0
  ProcessorInputs in = f.inputs(GroupMethod::kept_count);
  in.geometry.pow2_groups = true;
  auto out = f.outputs();
  process_groups(in, out.views());
  EXPECT_EQ(out.counts[0], -1.0f);
  EXPECT_EQ(out.used[0], -1.0f);
  EXPECT_EQ(out.counts[1], 16.0f);
}

TEST(GroupMethods, CacheChangesNoBit) {
  for (GroupMethod m :
       {GroupMethod::threshold, GroupMethod::wiener, GroupMethod::external_spectrum}) {
    Fixture f(true);
    for (auto& t : f.thresholds) t.assign(t.size(), 0.1f);
    f.window = random_values(4, 40, 0.1f, 1.0f);
    std::vector<float> results[2];
    for (bool cached : {false, true}) {
      FakeCallback echo(FakeCallback::Answer::inputs);
      ProcessorInputs in = f.inputs(m);
      in.use_caches = cached;
      in.callback = &echo;
      auto out = f.outputs();
      process_groups(in, out.views());
      results[cached] = out.estimate;
    }
    fixtures::expect_same_bits(results[0].data(), results[1].data(), results[0].size());
  }
}

}  // namespace
}  // namespace cofil::group_tools
