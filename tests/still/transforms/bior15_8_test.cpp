// Tests of the three-level biorthogonal 1.5 passes and their 8 x 8 use: unit, ramp and
// constant rows, the column forms against the row forms, agreement with the matrix W, and
// inversion.
#include "bior15_8.h"

#include <gtest/gtest.h>

#include <cmath>

#include "transform_test_support.h"

namespace {

// Checks the 8-sample forward and inverse passes from several sides: known rows with expected
// outputs, a round trip, and a bit comparison of the column forms with the row forms. The
// kForwardCases table feeds those three tests, so a row added there runs through each of them. The
// block tests then take the row passes as given, turn them into matrices by feeding unit vectors,
// and hold the 8 x 8 functions to double precision products.
TEST(Bior15Constants, HexLiteralsHoldTheseBitPatterns) {
  const struct {
    float value;
    std::uint32_t bits;
  } cases[] = {{kBior15S, 0x3F3504F3},
               {kBior15Alpha, 0x3DAB0538},
               {kBior15Beta, 0x3EF8C1C5},
               {kBior15Gamma, 0x3F3A4A44},
               {kBior15Delta, 0x3DF8E6CE}};
  for (const auto& c : cases) EXPECT_EQ(floatBits(c.value), c.bits) << c.value;
}

struct PassCase {
  const char* name;
  float input[8];
  float expected[8];
};

// The unit row yields column 0 of W, so its third value 0.5693594 is also W(2, 0). Constant rows
// scale linearly: -3 times 2.748401 gives -8.245203.
const PassCase kForwardCases[] = {
    {"unit",
     {1, 0, 0, 0, 0, 0, 0, 0},
     {0.3435502f, -0.2254548f, 0.5693594f, -0.08350605f, 0.7071068f, 0, 0, 0}},
    {"ramp",
     {0, 1, 2, 3, 4, 5, 6, 7},
     {9.619406f, 5.496803f, -1.943413f, -1.943413f, -0.7071068f, -0.7071068f, -0.7071068f,
      -0.7071068f}},
    {"constant 1", {1, 1, 1, 1, 1, 1, 1, 1}, {2.748401f, 0, 0, 0, 0, 0, 0, 0}},
    {"constant -3", {-3, -3, -3, -3, -3, -3, -3, -3}, {-8.245203f, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(Bior15Pass, ForwardOfUnitRampAndConstantRows) {
  for (const PassCase& c : kForwardCases) {
    float y[8];
    forBior15Row(c.input, y);
    for (int i = 0; i < 8; ++i) {
      // The tolerance is relative above 1 and absolute below it: 9.619406 may be off by about
      // 9.6e-6, a zero by 1e-6.
      EXPECT_NEAR(y[i], c.expected[i], 1e-6f * std::fmax(1.0f, std::fabs(c.expected[i])))
          << c.name << " y" << i;
    }
  }
}

TEST(Bior15Pass, InverseUndoesForward) {
  for (const PassCase& c : kForwardCases) {
    float y[8], x[8];
    forBior15Row(c.input, y);
    invBior15Row(y, x);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(x[i], c.input[i], 1e-6f) << c.name << " x" << i;
  }
}

TEST(Bior15Pass, ColumnFormsMatchRowForms) {
  for (const PassCase& c : kForwardCases) {
    for (const int column : {0, 5, 7}) {
      SCOPED_TRACE(c.name);
      expectColumnPassMatchesRowPass(forBior15Row, forBior15Col, c.input, column);
      // The inverse gets plain samples here, not a spectrum; only equal bits between its two forms
      // matter.
      expectColumnPassMatchesRowPass(invBior15Row, invBior15Col, c.input, column);
    }
  }
}

TEST(Bior15Block, ConstantBlockHasOnlyElementZero) {
  Block8 block, spectrum;
  block.fill(0.5f);
  forBior15_8x8(block.data(), spectrum.data());
  EXPECT_NEAR(spectrum[0], 2.748401f * 2.748401f * 0.5f, 2e-6f);
  for (int i = 1; i < 64; ++i) EXPECT_EQ(spectrum[i], 0.0f) << i;
}

TEST(Bior15Block, EqualsTheMatrixProducts) {
  const Matrix8 w = matrixOfPass(forBior15Row);
  // The inverse needs its own matrix because W is not orthogonal: a row of ones has energy 8, its
  // output only 2.748401 squared, about 7.55.
  const Matrix8 w_inv = matrixOfPass(invBior15Row);
  // Orientation check of W: its elements (2, 0), (3, 1) and (1, 6) sum to about 1.1145.
  EXPECT_NEAR(w[2][0] + w[3][1] + w[1][6], 1.1145, 1e-4);
  const Matrix8 identity = product(w_inv, w);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) EXPECT_NEAR(identity[i][j], i == j ? 1.0 : 0.0, 1e-6);
  }
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const Block8 block = randomBlock(seed);
    Block8 spectrum, back;
    forBior15_8x8(block.data(), spectrum.data());
    const std::array<double, 64> expected = sandwich(w, block, w);
    for (int i = 0; i < 64; ++i) EXPECT_NEAR(spectrum[i], expected[i], 2e-6) << i;

    invBior15_8x8(spectrum.data(), back.data());
    const std::array<double, 64> rebuilt = sandwich(w_inv, spectrum, w_inv);
    for (int i = 0; i < 64; ++i) {
      EXPECT_NEAR(back[i], rebuilt[i], 1e-6) << i;
      EXPECT_NEAR(back[i], block[i], 1e-6f) << i;
    }
  }
}

}  // namespace
