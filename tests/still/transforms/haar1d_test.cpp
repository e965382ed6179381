// Tests of the 1-D Haar pair: bit-exact agreement with a slow per-output reference that
// groups the additions the same way for every length, what each length leaves in its input
// array, small cases checked by hand, and orthonormality.
#include "haar1d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "transform_test_support.h"

namespace {

// Checks the Haar pair bit for bit against references that work out the results value by value.
// Forward outputs come from balanced sums scaled by kFactor; inverse values come from a recursion
// that starts at the coarsest coefficient. Length 64 has its own path in both references, because
// the scale is applied there level by level and the low bits differ. The HaarLength tests compare
// the one-vector functions with these references and then use those functions as the reference for
// the lane forms, so the lane results rest on the earlier comparisons.
float fromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// c_L from the bit patterns, independent of the library's table; c_6 serves only the
// once-per-output alternative below.
const float kFactor[7] = {1.0f,
                          fromBits(0x3F3504F3),
                          fromBits(0x3F000000),
                          fromBits(0x3EB504F3),
                          fromBits(0x3E800000),
                          fromBits(0x3E3504F3),
                          fromBits(0x3E000000)};

// Rounds down for values between powers of two, which the inverse reference relies on: k = 4 to 7
// gives 2.
int log2Of(int n) { return n <= 1 ? 0 : 1 + log2Of(n / 2); }

// Splits in halves down to single values, so four values add as (x0 + x1) + (x2 + x3). The length
// must be a power of two of at least 1; a length of 0 would recurse without end.
float treeSum(const float* x, int len) {
  return len == 1 ? x[0] : treeSum(x, len / 2) + treeSum(x + len / 2, len / 2);
}

// Every output computed on its own from balanced sums and scaled once by its level factor.
std::vector<float> treeForward(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  const int m = log2Of(n);
  std::vector<float> out(n);
  out[0] = treeSum(x.data(), n) * kFactor[m];
  // Level 1 is the finest and fills the upper half of the output. For n = 8, level 1 writes
  // elements 4 to 7, level 2 writes 2 and 3, and level 3 writes 1, next to the scaled total in
  // element 0.
  for (int level = 1; level <= m; ++level) {
    const int span = 1 << level;
    for (int k = 0; k < n / span; ++k) {
      const float first = treeSum(&x[k * span], span / 2);
      const float second = treeSum(&x[k * span + span / 2], span / 2);
      out[n / span + k] = (first - second) * kFactor[level];
    }
  }
  return out;
}

std::vector<float> referenceForward(const std::vector<float>& x) {
  const int n = static_cast<int>(x.size());
  if (n == 1) return x;
  if (n < 64) return treeForward(x);
  // From here on n must be 64, as the buffers hold exactly 32 pairs. Both halves are scaled once
  // before the remaining five levels run on the 32 averages, so the coarser outputs are rounded
  // twice.
  std::vector<float> approx(32), details(32);
  for (int k = 0; k < 32; ++k) {
    approx[k] = (x[2 * k] + x[2 * k + 1]) * kFactor[1];
    details[k] = (x[2 * k] - x[2 * k + 1]) * kFactor[1];
  }
  std::vector<float> out = treeForward(approx);
  out.insert(out.end(), details.begin(), details.end());
  return out;
}

// Value i after j levels of the coarse-to-fine build with the prescaled coefficients.
float prescaledBuild(const std::vector<float>& scaled, int j, int i) {
  // Level j reads its details from index 2^(j-1) on. For j = 3 and i = 5 the parent is value 2 of
  // level 2, the detail is scaled[4 + 2], and the odd index makes the result parent - detail.
  if (j == 0) return scaled[0];
  const float parent = prescaledBuild(scaled, j - 1, i / 2);
  const float detail = scaled[(1 << (j - 1)) + i / 2];
  return i % 2 == 0 ? detail + parent : parent - detail;
}

// Value i after j levels of the 64-value loop, scaled at every level.
float levelScaledBuild(const std::vector<float>& coeffs, int j, int i) {
  if (j == 0) return coeffs[0];
  const float parent = levelScaledBuild(coeffs, j - 1, i / 2);
  const float detail = coeffs[(1 << (j - 1)) + i / 2];
  // Scaling the sum at each level, instead of the coefficients beforehand, rounds once more per
  // level; this is why the two builds cannot replace each other in a bit comparison.
  return (i % 2 == 0 ? parent + detail : parent - detail) * kFactor[1];
}

// Holds both effects of an inverse call: the values it returns and what it leaves in the caller's
// coefficient array, which the tests also pin.
struct InverseResult {
  std::vector<float> out;
  std::vector<float> in_after;
};

InverseResult referenceInverse(const std::vector<float>& coeffs) {
  const int n = static_cast<int>(coeffs.size());
  const int m = log2Of(n);
  // The input is taken as unchanged unless a branch below says otherwise, which covers lengths 1
  // and 2.
  InverseResult r{std::vector<float>(n), coeffs};
  if (n == 1) {
    r.out = coeffs;
  } else if (n == 2) {
    r.out = {(coeffs[0] + coeffs[1]) * kFactor[1], (coeffs[0] - coeffs[1]) * kFactor[1]};
  } else if (n == 64) {
    for (int i = 0; i < n; ++i) r.out[i] = levelScaledBuild(coeffs, m, i);
    r.in_after = r.out;
  } else {
    // For n = 8, m is 3: elements 0 and 1 take the factor of level 3, elements 2 and 3 that of
    // level 2, and elements 4 to 7 that of level 1.
    for (int k = 0; k < n; ++k) r.in_after[k] *= kFactor[k == 0 ? m : m - log2Of(k)];
    for (int i = 0; i < n; ++i) r.out[i] = prescaledBuild(r.in_after, m, i);
  }
  return r;
}

void expectSameBits(const std::vector<float>& actual, const std::vector<float>& expected,
                    const char* what) {
  // A size mismatch leaves only this helper, before the loop could index past the shorter vector;
  // the calling test goes on. Comparing bits also tells -0.0 from 0.0, which a float comparison
  // would not.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(floatBits(actual[i]), floatBits(expected[i]))
        << what << " element " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

struct Range {
  float low, high;
};
const Range kRanges[] = {{-1.0f, 1.0f}, {0.0f, 255.0f}, {-1e-3f, 3e-3f}};

class HaarLength : public ::testing::TestWithParam<int> {};

TEST_P(HaarLength, ForwardMatchesReferenceAndParksFinestDetailsInInputAt64) {
  const int n = GetParam();
  for (unsigned seed = 0; seed < 24; ++seed) {
    const Range& range = kRanges[seed % 3];
    const std::vector<float> x = randomValues(n, 100 + seed, range.low, range.high);
    // The call gets a copy, because at length 64 it writes into its input and x is still needed
    // for the reference.
    std::vector<float> in = x, out(n);
    for1DHaar(in.data(), out.data(), n);
    expectSameBits(out, referenceForward(x), "out");
    std::vector<float> expected_in = x;
    if (n == 64) {
      // out was compared with the reference just above, so it can serve as the expected value.
      // Elements 32 to 63 of the input must keep their samples.
      for (int k = 0; k < 32; ++k) expected_in[k] = out[32 + k];
    }
    expectSameBits(in, expected_in, "in");
  }
}

TEST_P(HaarLength, InverseMatchesReferenceAndLeavesItsScaledInput) {
  const int n = GetParam();
  for (unsigned seed = 0; seed < 24; ++seed) {
    const Range& range = kRanges[seed % 3];
    // Random values serve as coefficients; they need not come from a forward call, since only the
    // arithmetic is compared.
    const std::vector<float> coeffs = randomValues(n, 200 + seed, range.low, range.high);
    std::vector<float> in = coeffs, out(n);
    inv1DHaar(in.data(), out.data(), n);
    const InverseResult expected = referenceInverse(coeffs);
    expectSameBits(out, expected.out, "out");
    expectSameBits(in, expected.in_after, "in");
  }
}

TEST_P(HaarLength, IsOrthonormalAndInverts) {
  const int n = GetParam();
  std::vector<std::vector<float>> basis_images(n);
  for (int j = 0; j < n; ++j) {
    std::vector<float> unit(n, 0.0f);
    // A fresh unit vector is built for each j, as the forward call may overwrite its input.
    unit[j] = 1.0f;
    basis_images[j].resize(n);
    for1DHaar(unit.data(), basis_images[j].data(), n);
  }
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      double dot = 0.0;
      // The sum runs in double, so the 1e-6 tolerance measures the float images and not the
      // rounding of this loop.
      for (int i = 0; i < n; ++i) dot += double(basis_images[a][i]) * basis_images[b][i];
      EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-6) << "columns " << a << ", " << b;
    }
  }
  const std::vector<float> x = randomValues(n, 5, 0.0f, 1.0f);
  std::vector<float> in = x, coeffs(n), back(n);
  for1DHaar(in.data(), coeffs.data(), n);
  inv1DHaar(coeffs.data(), back.data(), n);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i], x[i], 1e-6f) << "element " << i;
}

// Lanes side by side, with a row stride wider than the lanes and a count that leaves a
// remainder after the full passes: each lane must equal the one-vector transform of its
// column, in every instruction-set form this processor runs; the input stays untouched.
TEST_P(HaarLength, LanesMatchTheOneVectorPairInEveryInstructionSet) {
  const int n = GetParam();
  const int lanes = 37, stride = 41;
  std::vector<cofil::LaneIsa> isas{cofil::LaneIsa::kBaseline};
  // The baseline form runs on each machine; the AVX2 form joins only when lane_isa() reports more
  // than the baseline, so it is not called where it cannot run.
  if (cofil::lane_isa() != cofil::LaneIsa::kBaseline) isas.push_back(cofil::LaneIsa::kAvx2);
  for (unsigned seed = 0; seed < 3; ++seed) {
    const Range& range = kRanges[seed];
    const std::vector<float> rows = randomValues(n * stride, 300 + seed, range.low, range.high);
    for (const cofil::LaneIsa isa : isas) {
      // The fill of -7.0f lies outside the three data ranges and marks cells the lane calls leave
      // alone.
      std::vector<float> in = rows, fwd(rows.size(), -7.0f), inv(rows.size(), -7.0f);
      for1DHaarLanes(in.data(), fwd.data(), n, lanes, stride, isa);
      // The inverse reads the same array as the forward call before it, so the check of the input
      // that follows covers both calls.
      inv1DHaarLanes(in.data(), inv.data(), n, lanes, stride, isa);
      expectSameBits(in, rows, "lanes input");
      for (int j = 0; j < stride; ++j) {
        std::vector<float> column(n), expected_fwd(n), expected_inv(n), got_fwd(n), got_inv(n);
        for (int t = 0; t < n; ++t) {
          // Element t of lane j sits at t * stride + j, so a lane is a column of the array and
          // columns 37 to 40 are padding.
          column[t] = rows[t * stride + j];
          got_fwd[t] = fwd[t * stride + j];
          got_inv[t] = inv[t * stride + j];
        }
        if (j < lanes) {
          std::vector<float> scratch = column;
          for1DHaar(scratch.data(), expected_fwd.data(), n);
          // The scratch copy is renewed because the forward call may have overwritten it, as it
          // does at length 64.
          scratch = column;
          inv1DHaar(scratch.data(), expected_inv.data(), n);
        } else {
          expected_fwd.assign(n, -7.0f);  // past the lanes nothing is written
          expected_inv.assign(n, -7.0f);
        }
        expectSameBits(got_fwd, expected_fwd, "lanes forward");
        expectSameBits(got_inv, expected_inv, "lanes inverse");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGroupSize, HaarLength, ::testing::Values(1, 2, 4, 8, 16, 32, 64));

TEST(HaarLevelFactor, HasTheSingleValuesOfPowersOfRootHalf) {
  // Level 5 is the top level of a 32-value tree. Length 64 scales its finest level separately, so
  // it needs no sixth entry either.
  for (int level = 0; level <= 5; ++level) {
    EXPECT_EQ(floatBits(haar_level_factor[level]), floatBits(kFactor[level])) << level;
  }
}

TEST(HaarExamples, SingleValueIsCopiedBothWays) {
  // Negative zero and a subnormal show that the value is really copied: adding 0.0f would turn
  // -0.0f into 0.0f.
  for (const float value : {3.25f, -0.0f, 1e-40f}) {
    float in = value, out = 0.0f;
    for1DHaar(&in, &out, 1);
    EXPECT_EQ(floatBits(out), floatBits(value));
    inv1DHaar(&in, &out, 1);
    EXPECT_EQ(floatBits(out), floatBits(value));
  }
}

TEST(HaarExamples, FourValuesAddInPairsAndScaleOnce) {
  const float x0 = 0.1f, x1 = 0.7f, x2 = -0.35f, x3 = 0.9f;
  float in[4] = {x0, x1, x2, x3}, out[4];
  for1DHaar(in, out, 4);
  EXPECT_EQ(floatBits(out[0]), floatBits(((x0 + x1) + (x2 + x3)) * 0.5f));
  EXPECT_EQ(floatBits(out[1]), floatBits(((x0 + x1) - (x2 + x3)) * 0.5f));
  EXPECT_EQ(floatBits(out[2]), floatBits((x0 - x1) * 0.70710677f));
  EXPECT_EQ(floatBits(out[3]), floatBits((x2 - x3) * 0.70710677f));

  float coeffs[4] = {x0, x1, x2, x3}, back[4];
  inv1DHaar(coeffs, back, 4);
  const float y0 = x0 * 0.5f, y1 = x1 * 0.5f, y2 = x2 * 0.70710677f, y3 = x3 * 0.70710677f;
  EXPECT_EQ(floatBits(back[0]), floatBits(y2 + (y0 + y1)));
  EXPECT_EQ(floatBits(back[1]), floatBits((y0 + y1) - y2));
  EXPECT_EQ(floatBits(back[2]), floatBits(y3 + (y0 - y1)));
  EXPECT_EQ(floatBits(back[3]), floatBits((y0 - y1) - y3));
}

TEST(HaarExamples, EightEqualValuesGiveOnlyTheDc) {
  const float v = 0.3f;
  float in[8], out[8], back[8];
  for (float& x : in) x = v;
  for1DHaar(in, out, 8);
  // Adding equal values in a balanced tree only doubles them, which is exact, so 8.0f * v has the
  // same bits as the tree sum.
  EXPECT_EQ(floatBits(out[0]), floatBits((8.0f * v) * 0.35355338f));
  for (int i = 1; i < 8; ++i) EXPECT_EQ(out[i], 0.0f) << i;
  inv1DHaar(out, back, 8);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(back[i], v, 1e-7f) << i;
}

TEST(HaarExamples, InverseOfSixteenLeavesThePrescaledInput) {
  const std::vector<float> coeffs = randomValues(16, 3);
  std::vector<float> in = coeffs, out(16);
  inv1DHaar(in.data(), out.data(), 16);
  // These are levels 4, 4, 3, 3, then four of level 2 and eight of level 1, written out so that
  // the test does not depend on log2Of.
  const float factors[16] = {0.25f,       0.25f,       0.35355338f, 0.35355338f,
                             0.5f,        0.5f,        0.5f,        0.5f,
                             0.70710677f, 0.70710677f, 0.70710677f, 0.70710677f,
                             0.70710677f, 0.70710677f, 0.70710677f, 0.70710677f};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(floatBits(in[k]), floatBits(coeffs[k] * factors[k])) << k;
}

TEST(HaarExamples, SixtyFourScalesTheFinestLevelFirst) {
  const std::vector<float> x = randomValues(64, 8);
  std::vector<float> in = x, out(64);
  for1DHaar(in.data(), out.data(), 64);
  for (int k = 0; k < 32; ++k) {
    EXPECT_EQ(floatBits(in[k]), floatBits((x[2 * k] - x[2 * k + 1]) * 0.70710677f)) << k;
  }
  // Scaling every output once by its own level factor is a different transform in the low
  // bits; the data must tell the two apart for the reference comparison to mean anything.
  const std::vector<float> once_scaled = treeForward(x);
  int differing = 0;
  // Only the first 32 elements can differ, since the finest details are one difference times one
  // factor in both versions.
  for (int i = 0; i < 64; ++i) differing += floatBits(out[i]) != floatBits(once_scaled[i]);
  EXPECT_GT(differing, 0);
  expectSameBits(out, referenceForward(x), "out");
}

}  // namespace
