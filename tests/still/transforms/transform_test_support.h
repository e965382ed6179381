// Helpers for the transform suites: reproducible random data, bit comparison, and double
// precision matrix references built from a pass applied to unit vectors.
#ifndef COFIL_TESTS_TRANSFORM_TEST_SUPPORT_H
#define COFIL_TESTS_TRANSFORM_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

inline std::uint32_t floatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Values spread over several magnitudes, so any change of grouping shows in the low bits.
inline std::vector<float> randomValues(int count, unsigned seed, float low = -1.0f,
                                       float high = 1.0f) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<float> value(low, high);
  std::vector<float> values(count);
  for (float& v : values) v = value(engine);
  return values;
}

using Matrix8 = std::array<std::array<double, 8>, 8>;
using Block8 = std::array<float, 64>;

// Row i, column j of the 8 x 8 matrix M with y = M.x for a pass over 8 consecutive values.
template <typename Pass>
Matrix8 matrixOfPass(Pass pass) {
  Matrix8 m{};
  for (int j = 0; j < 8; ++j) {
    float unit[8] = {};
    float image[8];
    unit[j] = 1.0f;
    pass(unit, image);
    for (int i = 0; i < 8; ++i) m[i][j] = image[i];
  }
  return m;
}

// A.X.B^T in double for a row-major 8 x 8 block X.
inline std::array<double, 64> sandwich(const Matrix8& a, const Block8& x, const Matrix8& b) {
  std::array<double, 64> result{};
  for (int k = 0; k < 8; ++k) {
    for (int l = 0; l < 8; ++l) {
      double sum = 0.0;
      for (int u = 0; u < 8; ++u) {
        for (int v = 0; v < 8; ++v) sum += a[k][u] * x[8 * u + v] * b[l][v];
      }
      result[8 * k + l] = sum;
    }
  }
  return result;
}

inline Matrix8 transposed(const Matrix8& m) {
  Matrix8 t{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) t[i][j] = m[j][i];
  }
  return t;
}

inline Matrix8 product(const Matrix8& a, const Matrix8& b) {
  Matrix8 p{};
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      for (int k = 0; k < 8; ++k) p[i][j] += a[i][k] * b[k][j];
    }
  }
  return p;
}

inline Block8 randomBlock(unsigned seed, float low = 0.0f, float high = 1.0f) {
  const std::vector<float> values = randomValues(64, seed, low, high);
  Block8 block;
  for (int i = 0; i < 64; ++i) block[i] = values[i];
  return block;
}

// The column form of a pass must give, on column `column` of a row-major 8 x 8 array, the
// bits its row form gives on the same 8 values, and write nothing outside that column.
template <typename RowPass, typename ColPass>
void expectColumnPassMatchesRowPass(RowPass row_pass, ColPass col_pass, const float* values,
                                    int column) {
  float src[64], dst[64];
  for (int i = 0; i < 64; ++i) {
    src[i] = 1000.0f + i;
    dst[i] = -1000.0f - i;
  }
  for (int r = 0; r < 8; ++r) src[8 * r + column] = values[r];
  float row_result[8];
  row_pass(values, row_result);
  col_pass(src + column, dst + column);
  for (int i = 0; i < 64; ++i) {
    const float expected = i % 8 == column ? row_result[i / 8] : -1000.0f - i;
    EXPECT_EQ(floatBits(dst[i]), floatBits(expected)) << "element " << i;
  }
}

#endif  // COFIL_TESTS_TRANSFORM_TEST_SUPPORT_H
