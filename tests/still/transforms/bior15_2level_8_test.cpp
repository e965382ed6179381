// Tests of the two-level biorthogonal 1.5 passes and their 8 x 8 use: unit and constant rows,
// the coefficient tables of F and of its inverse, the column forms, and inversion.
#include "bior15_2level_8.h"

#include <gtest/gtest.h>

#include <cmath>

#include "transform_test_support.h"

namespace {

constexpr double kS = kBior15S, kA = kBior15Alpha, kB = kBior15Beta, kD = kBior15Delta;
// The product is formed in double, so the table carries no single-precision rounding of its own
// into tolerances as tight as 1e-7.
constexpr double kE = double(kBior15Gamma) * kBior15S;

// F, row = output, column = input.
const Matrix8 kForward = {{
    {kB - kA, kB + kA, kB + kA, kB - kA, kA, -kA, -kA, kA},
    {kA, -kA, -kA, kA, kB - kA, kB + kA, kB + kA, kB - kA},
    {kB + kA, kB - kA, -(kB - kA), -(kB + kA), -kA, kA, -kA, kA},
    {-kA, kA, -kA, kA, kB + kA, kB - kA, -(kB - kA), -(kB + kA)},
    {kS, -kS, 0, 0, 0, 0, 0, 0},
    {0, 0, kS, -kS, 0, 0, 0, 0},
    {0, 0, 0, 0, kS, -kS, 0, 0},
    {0, 0, 0, 0, 0, 0, kS, -kS},
}};

// F^-1, row = output sample, column = input coefficient.
const Matrix8 kInverse = {{
    {kE, 0, kE, 0, kS, -kD, 0, kD},
    {kE, 0, kE, 0, -kS, -kD, 0, kD},
    {kE, 0, -kE, 0, kD, kS, -kD, 0},
    {kE, 0, -kE, 0, kD, -kS, -kD, 0},
    {0, kE, 0, kE, 0, kD, kS, -kD},
    {0, kE, 0, kE, 0, kD, -kS, -kD},
    {0, kE, 0, -kE, -kD, 0, kD, kS},
    {0, kE, 0, -kE, -kD, 0, kD, -kS},
}};

TEST(Bior15TwoLevelPass, ConstantRowGivesTwoEqualApproximations) {
  for (const float v : {1.0f, -2.5f}) {
    float x[8], y[8];
    for (float& value : x) value = v;
    forBior15L2Row(x, y);
    // Row 0 of kForward sums to 4·kB, since the kA terms cancel, which gives 1.9434134 per unit of
    // input. The tolerance scales with the input's size.
    EXPECT_NEAR(y[0], 1.9434134f * v, 1e-6f * std::fabs(v));
    EXPECT_EQ(floatBits(y[1]), floatBits(y[0]));
    // The detail outputs must cancel exactly, not just nearly, because their rows sum to zero over
    // equal samples.
    for (int i = 2; i < 8; ++i) EXPECT_EQ(y[i], 0.0f) << i;
  }
}

TEST(Bior15TwoLevelPass, UnitGivesColumnZeroOfFAndComesBack) {
  const float unit[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  float y[8], x[8];
  forBior15L2Row(unit, y);
  const double expected[8] = {kB - kA, kA, kB + kA, -kA, kS, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(y[i], expected[i], 1e-7) << i;
  // The inverse gets the computed coefficients rather than the table's, so this checks the round
  // trip of the two passes.
  invBior15L2Row(y, x);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(x[i], unit[i], 1e-7f) << i;
}

TEST(Bior15TwoLevelPass, MatchesTheCoefficientTables) {
  const struct {
    const char* name;
    Matrix8 actual;
    // A reference is enough here because the tables are namespace constants that outlive the
    // array, while the measured matrix is held by value.
    const Matrix8& expected;
  } cases[] = {{"forward", matrixOfPass(forBior15L2Row), kForward},
               {"inverse", matrixOfPass(invBior15L2Row), kInverse}};
  for (const auto& c : cases) {
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(c.actual[i][j], c.expected[i][j], 1e-7)
            << c.name << " (" << i << ", " << j << ")";
      }
    }
  }
  // The fingerprint elements of F, column-major 2, 11 and 49.
  const Matrix8 f = matrixOfPass(forBior15L2Row);
  // A column-major index is row + 8·column, so 11 is row 3, column 1 and 49 is row 1, column 6. By
  // the table the three add up to 2·kB + 3·kA.
  EXPECT_NEAR(f[2][0] + f[3][1] + f[1][6], 1.2222248, 1e-6);
}

TEST(Bior15TwoLevelPass, ColumnFormsMatchRowForms) {
  const Block8 values = randomBlock(4, -1.0f, 1.0f);
  // The first, an inner and the last column are tried, so a wrong stride or offset shows up at
  // either edge.
  for (const int column : {0, 3, 7}) {
    expectColumnPassMatchesRowPass(forBior15L2Row, forBior15L2Col, values.data(), column);
    expectColumnPassMatchesRowPass(invBior15L2Row, invBior15L2Col, values.data(), column);
  }
}

TEST(Bior15TwoLevelBlock, EqualsTheMatrixProductsAndInverts) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const Block8 block = randomBlock(seed);
    Block8 spectrum, back;
    forBior15L2_8x8(block.data(), spectrum.data());
    const std::array<double, 64> expected = sandwich(kForward, block, kForward);
    for (int i = 0; i < 64; ++i) EXPECT_NEAR(spectrum[i], expected[i], 2e-6) << i;

    invBior15L2_8x8(spectrum.data(), back.data());
    // The reference starts from the computed spectrum, not from the exact products, so the forward
    // pass's rounding does not count against the inverse. The comparison with the original block
    // below does include both.
    const std::array<double, 64> rebuilt = sandwich(kInverse, spectrum, kInverse);
    for (int i = 0; i < 64; ++i) {
      EXPECT_NEAR(back[i], rebuilt[i], 1e-6) << i;
      EXPECT_NEAR(back[i], block[i], 1e-6f) << i;
    }
  }
}

}  // namespace
