// Transposes, the array copy, the transposed sum and scaling against naive
// models on random sizes, counts and layouts; transposes and copies must move
// every bit pattern unchanged (NaN payloads, signs of zero).
#include <gtest/gtest.h>

#include <cmath>

#include "kernel_test_support.h"
#include "transpose_rows.h"

namespace cofil::kernels::testing {
namespace {

// Random bit patterns, NaNs with payloads and zeros of both signs included.
void fill_patterns(Operand& op, std::mt19937& rng) {
  for (int k = 0; k < op.count; ++k)
    for (int r = 0; r < op.height; ++r)
      for (int c = 0; c < op.width; ++c) {
        const std::uint32_t special[] = {0x7F800001u, 0xFFC01234u, 0x80000000u, 0u};
        const std::uint32_t b =
            rng() % 8 == 0 ? special[rng() % 4] : static_cast<std::uint32_t>(rng());
        op.words[op.word(k, r, c)] = b;
      }
}

struct Dims {
  int width, height, count;
  bool packed;
};

std::vector<Dims> random_dims(std::mt19937& rng) {
  std::vector<Dims> dims;
  std::uniform_int_distribution<int> size(1, 20);
  for (int trial = 0; trial < 80; ++trial) {
    Dims d{size(rng), size(rng), 1 + static_cast<int>(rng() % 4), trial % 2 == 0};
    if (trial % 6 == 0) d.height = d.width = 3 + trial % 5;            // square sizes 3 to 7
    if (trial % 13 == 0) d.width = 70 + static_cast<int>(rng() % 80);  // several row chunks
    dims.push_back(d);
  }
  dims.push_back({1, 9, 1, true});     // 1 x n gives n x 1
  dims.push_back({7, 3, 1, true});     // fills 3 rows of 7
  dims.push_back({30, 30, 20, true});  // bytes moved beyond the streaming floor
  return dims;
}

class MatrixMoves : public EverySlot {};
COFIL_ON_EVERY_SLOT(MatrixMoves);

TEST_P(MatrixMoves, TransposesMoveEveryBitPattern) {
  std::mt19937 rng(7);
  for (const Dims& d : random_dims(rng)) {
    Operand s = make_operand(rng, d.width, d.height, d.count, d.packed);
    Operand t = make_operand(rng, d.height, d.width, d.count, d.packed);
    fill_patterns(s, rng);
    Operand single = t;
    single.count = 1;
    SCOPED_TRACE(::testing::Message() << d.width << "x" << d.height << " count " << d.count);
    ASSERT_EQ(transpose_matrix_f32(s.base(), s.stride1, s.stride2, s.width, s.height, single.base(),
                                   single.stride1, single.stride2),
              KS_OK);
    ASSERT_EQ(
        transpose_matrix_array_f32(s.base(), s.stride0, s.stride1, s.stride2, s.width, s.height,
                                   t.base(), t.stride0, t.stride1, t.stride2, d.count),
        KS_OK);
    for (int k = 0; k < d.count; ++k)
      for (int i = 0; i < d.width; ++i)
        for (int j = 0; j < d.height; ++j) {
          ASSERT_EQ(t.get_bits(k, i, j), s.get_bits(k, j, i));
          if (k == 0) {
            ASSERT_EQ(single.get_bits(0, i, j), s.get_bits(0, j, i));
          }
        }
    EXPECT_TRUE(gaps_untouched(t));
    EXPECT_TRUE(gaps_untouched(single));
  }
}

TEST_P(MatrixMoves, CopyMovesEveryBitPattern) {
  std::mt19937 rng(8);
  for (const Dims& d : random_dims(rng)) {
    Operand s = make_operand(rng, d.width, d.height, d.count, d.packed);
    Operand t = make_operand(rng, d.width, d.height, d.count, d.packed);
    fill_patterns(s, rng);
    ASSERT_EQ(copy_matrix_array_f32(s.base(), s.stride0, s.stride1, s.stride2, t.base(), t.stride0,
                                    t.stride1, t.stride2, d.width, d.height, d.count),
              KS_OK);
    for (int k = 0; k < d.count; ++k)
      for (int r = 0; r < d.height; ++r)
        for (int c = 0; c < d.width; ++c) ASSERT_EQ(t.get_bits(k, r, c), s.get_bits(k, r, c));
    EXPECT_TRUE(gaps_untouched(t));
  }
}

TEST_P(MatrixMoves, TransposedSumAndScalingMatchTheModel) {
  std::mt19937 rng(9);
  for (const Dims& d : random_dims(rng)) {
    // A and S are read as width rows x height columns; B and D are height x width.
    Operand a = make_operand(rng, d.height, d.width, 1, d.packed);
    Operand b = make_operand(rng, d.width, d.height, 1, d.packed);
    Operand sum = make_operand(rng, d.width, d.height, 1, d.packed);
    Operand scaled = make_operand(rng, d.width, d.height, 1, d.packed);
    fill_random(a, rng);
    fill_random(b, rng);
    const float value = 0.37f;
    ASSERT_EQ(add_transposed_f32(a.base(), a.stride1, a.stride2, b.base(), b.stride1, b.stride2,
                                 sum.base(), sum.stride1, sum.stride2, d.width, d.height),
              KS_OK);
    ASSERT_EQ(scale_transposed_f32(a.base(), a.stride1, a.stride2, value, scaled.base(),
                                   scaled.stride1, scaled.stride2, d.width, d.height),
              KS_OK);
    for (int i = 0; i < d.height; ++i)
      for (int j = 0; j < d.width; ++j) {
        ASSERT_EQ(sum.get_bits(0, i, j), bits(a.get(0, j, i) + b.get(0, i, j)));
        ASSERT_EQ(scaled.get_bits(0, i, j), bits(a.get(0, j, i) * value));
      }
    EXPECT_TRUE(gaps_untouched(sum));
    EXPECT_TRUE(gaps_untouched(scaled));
  }
}

// The transposed sum carries the A element's NaN and the scaling the S
// element's when both operands are NaN, on the unrolled squares and the rest.
TEST_P(MatrixMoves, NanPayloadComesFromTheLeftOperand) {
  std::mt19937 rng(12);
  for (const NanPair& nans : nan_pairs()) {
    for (Dims d :
         {Dims{1, 1, 1, true}, Dims{3, 3, 1, true}, Dims{4, 4, 1, true}, Dims{5, 5, 1, false},
          Dims{6, 6, 1, true}, Dims{7, 3, 1, true}, Dims{8, 8, 1, false}, Dims{33, 2, 1, true}}) {
      Operand a = make_operand(rng, d.height, d.width, 1, d.packed);
      Operand b = make_operand(rng, d.width, d.height, 1, d.packed);
      Operand sum = make_operand(rng, d.width, d.height, 1, d.packed);
      Operand scaled = make_operand(rng, d.width, d.height, 1, d.packed);
      for (int r = 0; r < d.width; ++r)
        for (int c = 0; c < d.height; ++c) a.set(0, r, c, from_bits(nans.left));
      for (int r = 0; r < d.height; ++r)
        for (int c = 0; c < d.width; ++c) b.set(0, r, c, from_bits(nans.right));
      ASSERT_EQ(add_transposed_f32(a.base(), a.stride1, a.stride2, b.base(), b.stride1, b.stride2,
                                   sum.base(), sum.stride1, sum.stride2, d.width, d.height),
                KS_OK);
      ASSERT_EQ(
          scale_transposed_f32(a.base(), a.stride1, a.stride2, from_bits(nans.right), scaled.base(),
                               scaled.stride1, scaled.stride2, d.width, d.height),
          KS_OK);
      const std::uint32_t expected = bits(quieted(from_bits(nans.left)));
      for (int i = 0; i < d.height; ++i)
        for (int j = 0; j < d.width; ++j) {
          ASSERT_EQ(sum.get_bits(0, i, j), expected) << d.width << "x" << d.height;
          ASSERT_EQ(scaled.get_bits(0, i, j), expected) << d.width << "x" << d.height;
        }
    }
  }
}

TEST(MatrixMoves, ScalingByZeroKeepsTheSignOfEachSource) {
  const float s[4] = {2.0f, -3.0f, INFINITY, NAN};
  float d[4];
  ASSERT_EQ(scale_transposed_f32(s, 4, 4, 0.0f, d, 16, 4, 4, 1), KS_OK);
  EXPECT_EQ(bits(d[0]), bits(0.0f));
  EXPECT_EQ(bits(d[1]), bits(-0.0f));
  EXPECT_TRUE(std::isnan(d[2]));
  EXPECT_TRUE(std::isnan(d[3]));
}

// The stores that write around the cache give the same patterns; this
// processor may never choose them, so they are forced here.
TEST(MatrixMoves, StreamingTransposeMovesTheSamePatterns) {
  std::mt19937 rng(10);
  for (int width : {1, 7, 16, 33, 200}) {
    for (int height : {1, 5, 64, 130, 200}) {
      for (int force : {0, 1}) {
        Operand s = make_operand(rng, width, height, 1, true);
        Operand t = make_operand(rng, height, width, 1, true);
        fill_patterns(s, rng);
        detail::transpose_rows_chunked(reinterpret_cast<detail::Bytes>(s.base()), s.stride1,
                                       reinterpret_cast<detail::MutableBytes>(t.base()), t.stride1,
                                       width, height, force);
        for (int i = 0; i < width; ++i)
          for (int j = 0; j < height; ++j) ASSERT_EQ(t.get_bits(0, i, j), s.get_bits(0, j, i));
        EXPECT_TRUE(gaps_untouched(t));
      }
    }
  }
}

// The cache size that the streaming decision of an array transpose sees, and
// whether it asked.
int g_cache_bytes = 0;
bool g_cache_asked = false;
int fake_cache_size(int* out) {
  g_cache_asked = true;
  *out = g_cache_bytes;
  return KS_OK;
}

// An array transpose forces streaming stores only beyond 131072 bytes moved
// and beyond three quarters of the cache, asking for the cache only then; the
// straight-line squares 3 to 6 never stream, however many there are.
TEST(MatrixMoves, ArrayTransposeStreamsOnlyLargeNonSquareWork) {
  struct Case {
    int width, height, count, cache;
    int force;
    bool asks;
  };
  const int g = 8 * 30 * 30 * 20;  // 144000 bytes moved
  const Case cases[] = {
      {30, 30, 20, g * 4 / 3 - 4, 1, true},  // g > c - c/4
      {30, 30, 20, g * 4 / 3 + 4, 0, true},  // g <= c - c/4
      {30, 30, 20, 0, 0, true},              // cache unknown
      {30, 30, 2, 1024, 0, false},           // below the floor
      {3, 3, 100000, 1024, 0, false},
      {4, 4, 100000, 1024, 0, false},
      {5, 5, 100000, 1024, 0, false},
      {6, 6, 100000, 1024, 0, false},
      {7, 7, 100000, 1024, 1, true},
      {4, 5, 100000, 1024, 1, true},
      {2, 2, 100000, 1024, 1, true},
  };
  for (const Case& c : cases) {
    g_cache_bytes = c.cache;
    g_cache_asked = false;
    EXPECT_EQ(detail::array_transpose_force(c.width, c.height, c.count, fake_cache_size), c.force)
        << c.width << "x" << c.height << " count " << c.count << " cache " << c.cache;
    EXPECT_EQ(g_cache_asked, c.asks) << c.width << "x" << c.height << " count " << c.count;
  }
}

}  // namespace
}  // namespace cofil::kernels::testing
