// Tests of the fixed 8 x 8 DCT-II pair: the row pass of a unit vector, the constant block,
// the column passes against the row passes, and agreement with D8.X.D8^T and its inverse.
#include "dct8x8.h"

#include <gtest/gtest.h>

#include <cmath>

#include "transform_test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Matrix8 orthonormalDct() {
  Matrix8 d{};
  for (int k = 0; k < 8; ++k) {
    for (int n = 0; n < 8; ++n) {
      d[k][n] = (k == 0 ? std::sqrt(1.0 / 8.0) : 0.5) * std::cos((2 * n + 1) * k * kPi / 16);
    }
  }
  return d;
}

TEST(Dct8Constants, HexLiteralsHoldTheseBitPatterns) {
  const struct {
    float value;
    std::uint32_t bits;
  } cases[] = {{kDctC4, 0x3F3504F3}, {kDctC1, 0x3F7B14BE},         {kDctC7, 0x3E47C5C2},
               {kDctC3, 0x3F54DB31}, {kDctC5, 0x3F0E39DA},         {kDctC2, 0x3F6C835E},
               {kDctC6, 0x3EC3EF15}, {kDctColumnScale, 0x3E800000}};
  for (const auto& c : cases) EXPECT_EQ(floatBits(c.value), c.bits) << c.value;
}

TEST(Dct8Pass, RowPassOfUnitGivesTheCosines) {
  const float unit[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  const float expected[8] = {0.7071068f, 0.9807853f, 0.9238795f, 0.8314696f,
                             0.7071068f, 0.5555702f, 0.3826834f, 0.1950903f};
  float y[8];
  forDCT8Row(unit, y);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(y[i], expected[i], 1e-7f) << i;
}

TEST(Dct8Pass, ColumnPassesAreQuarteredRowPasses) {
  const auto quartered = [](auto row_pass) {
    return [row_pass](const float* src, float* dst) {
      row_pass(src, dst);
      for (int i = 0; i < 8; ++i) dst[i] *= 0.25f;
    };
  };
  const auto in_place = [](auto col_pass) {
    return [col_pass](const float* src, float* dst) {
      for (int r = 0; r < 8; ++r) dst[8 * r] = src[8 * r];
      col_pass(dst);
    };
  };
  const Block8 values = randomBlock(9, -1.0f, 1.0f);
  for (const int column : {0, 4, 7}) {
    expectColumnPassMatchesRowPass(quartered(forDCT8Row), in_place(forDCT8Col), values.data(),
                                   column);
    expectColumnPassMatchesRowPass(quartered(invDCT8Row), in_place(invDCT8Col), values.data(),
                                   column);
  }
}

TEST(Dct8Block, ConstantBlockOfOneGivesEightAtElementZero) {
  Block8 block, spectrum;
  block.fill(1.0f);
  forDCT8x8(block.data(), spectrum.data());
  EXPECT_NEAR(spectrum[0], 8.0f, 1e-6f);
  for (int i = 1; i < 64; ++i) EXPECT_EQ(spectrum[i], 0.0f) << i;
}

// Over many random blocks in [0, 1] the butterflies stay within about two units in the last
// place of the exact products: 1e-6 for spectra up to 8, 4e-7 for the rebuilt pixels.
TEST(Dct8Block, AgreesWithTheOrthonormalMatrix) {
  const Matrix8 d = orthonormalDct();
  const Matrix8 d_t = transposed(d);
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const Block8 block = randomBlock(seed);
    Block8 spectrum, back;
    forDCT8x8(block.data(), spectrum.data());
    const std::array<double, 64> expected = sandwich(d, block, d);
    for (int i = 0; i < 64; ++i) EXPECT_NEAR(spectrum[i], expected[i], 1e-6) << seed << ": " << i;

    invDCT8x8(spectrum.data(), back.data());
    const std::array<double, 64> rebuilt = sandwich(d_t, spectrum, d_t);
    for (int i = 0; i < 64; ++i) {
      EXPECT_NEAR(back[i], rebuilt[i], 3e-7) << seed << ": " << i;
      EXPECT_NEAR(back[i], block[i], 4e-7f) << seed << ": " << i;
    }
  }
}

}  // namespace
