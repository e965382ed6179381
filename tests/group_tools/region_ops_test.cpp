// The block matcher's region operations against plain element loops: every
// chunking and store mode, rows that are not adjacent, gaps that must stay
// untouched, refusals, and the difference at every alignment.
#include "region_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data_cache_size.h"
#include "group_support.h"
#include "kernel_status.h"

namespace cofil::group_tools {
namespace {

constexpr float kCanary = -777.25f;

using fixtures::random_values;

struct RegionCase {
  int width, height;
  int src_pad, dst_pad;  // floats between rows beyond the region's own
};

TEST(TransposeRegion, EqualsElementLoopAndLeavesGaps) {
  int cache = 0;
  kernels::data_cache_size(&cache);
  // A square side whose transpose crosses the streaming limit, with a width
  // that is not a multiple of 16 (one chunk of all rows).
  const int streaming_side = cache ? static_cast<int>(std::sqrt(cache / 8.0)) + 17 : 300;
  const RegionCase cases[] = {
      {1, 9, 0, 0},     {9, 1, 3, 0},     {7, 3, 1, 2},      {64, 65, 0, 5},
      {300, 300, 0, 0}, {257, 300, 3, 1}, {320, 260, 0, 16}, {streaming_side, streaming_side, 0, 0},
  };
  for (const RegionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const int src_row = c.width + c.src_pad, dst_row = c.height + c.dst_pad;
    const std::vector<float> src =
        random_values(static_cast<std::size_t>(src_row) * c.height, 1, -2.0f, 2.0f);
    std::vector<float> dst(static_cast<std::size_t>(dst_row) * c.width, kCanary);
    ASSERT_EQ(
        transpose_region_f32(src.data(), 4 * src_row, dst.data(), 4 * dst_row, {c.width, c.height}),
        kernels::KS_OK);
    for (int x = 0; x < c.width; ++x) {
      for (int y = 0; y < dst_row; ++y) {
        const float expected =
            y < c.height ? src[static_cast<std::size_t>(y) * src_row + x] : kCanary;
        ASSERT_EQ(dst[static_cast<std::size_t>(x) * dst_row + y], expected) << x << ", " << y;
      }
    }
  }
}

TEST(CopyRegion, EqualsElementLoopAndLeavesGaps) {
  // Contiguous rows on both sides (one block copy, streaming above 1 MiB)
  // and padded ones, with destinations at every 4-byte offset.
  const RegionCase cases[] = {{1, 1, 0, 0},  {1, 7, 2, 3},     {15, 4, 0, 0},    {16, 5, 0, 1},
                              {33, 9, 5, 2}, {300, 300, 0, 0}, {700, 400, 0, 0}, {700, 400, 1, 3}};
  for (const RegionCase& c : cases) {
    for (int offset = 0; offset < 4; ++offset) {
      SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at +" << offset);
      const int src_row = c.width + c.src_pad, dst_row = c.width + c.dst_pad;
      const std::vector<float> src =
          random_values(static_cast<std::size_t>(src_row) * c.height, 2, -2.0f, 2.0f);
      std::vector<float> dst(static_cast<std::size_t>(dst_row) * c.height + offset, kCanary);
      ASSERT_EQ(copy_region_f32(src.data(), 4 * src_row, dst.data() + offset, 4 * dst_row,
                                {c.width, c.height}),
                kernels::KS_OK);
      for (int i = 0; i < offset; ++i) ASSERT_EQ(dst[i], kCanary);
      for (int r = 0; r < c.height; ++r) {
        for (int x = 0; x < dst_row; ++x) {
          const float expected =
              x < c.width ? src[static_cast<std::size_t>(r) * src_row + x] : kCanary;
          ASSERT_EQ(dst[offset + static_cast<std::size_t>(r) * dst_row + x], expected);
        }
      }
    }
  }
}

TEST(RegionOps, RefuseBeforeWriting) {
  float src[4] = {1, 2, 3, 4};
  float dst[4] = {kCanary, kCanary, kCanary, kCanary};
  using kernels::KS_BAD_SIZE;
  using kernels::KS_NULL_POINTER;
  const struct {
    int status;
    int expected;
  } cases[] = {
      {transpose_region_f32(nullptr, 8, dst, 8, {2, 2}), KS_NULL_POINTER},
      {transpose_region_f32(src, 8, nullptr, 8, {0, 2}), KS_NULL_POINTER},
      {transpose_region_f32(src, 8, dst, 8, {0, 2}), KS_BAD_SIZE},
      {transpose_region_f32(src, 8, dst, 8, {2, -1}), KS_BAD_SIZE},
      {copy_region_f32(src, 8, nullptr, 8, {2, 2}), KS_NULL_POINTER},
      {copy_region_f32(src, 8, dst, 8, {2, 0}), KS_BAD_SIZE},
      {zero_f32(nullptr, 4), KS_NULL_POINTER},
      {zero_f32(dst, 0), KS_BAD_SIZE},
      {sub_inplace_f32(nullptr, dst, 4), KS_NULL_POINTER},
      {sub_inplace_f32(src, nullptr, 4), KS_NULL_POINTER},
      {sub_inplace_f32(src, dst, 0), KS_BAD_SIZE},
      {sub_inplace_f32(src, dst, -3), KS_BAD_SIZE},
  };
  for (const auto& c : cases) EXPECT_EQ(c.status, c.expected);
  for (float v : dst) EXPECT_EQ(v, kCanary);
}

TEST(ZeroF32, ClearsExactlyN) {
  std::vector<float> v(40, kCanary);
  ASSERT_EQ(zero_f32(v.data() + 1, 37), kernels::KS_OK);
  EXPECT_EQ(v[0], kCanary);
  for (int i = 1; i <= 37; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &v[i], 4);
    EXPECT_EQ(bits, 0u) << i;  // +0, not -0
  }
  EXPECT_EQ(v[38], kCanary);
}

TEST(SubInplace, EqualsPlainLoopAtEveryAlignment) {
  for (int n : {1, 10, 11, 12, 19, 37}) {
    for (int b_offset = 0; b_offset < 4; ++b_offset) {
      for (int a_offset = 0; a_offset < 2; ++a_offset) {
        SCOPED_TRACE(testing::Message() << "n " << n << ", b +" << b_offset << ", a +" << a_offset);
        alignas(16) float a[48], b[48], expected[48];
        const std::vector<float> x = random_values(48, 3, -2.0f, 2.0f),
                                 y = random_values(48, 4, -2.0f, 2.0f);
        std::memcpy(a, x.data(), sizeof a);
        std::memcpy(b, y.data(), sizeof b);
        std::memcpy(expected, b, sizeof b);
        for (int i = 0; i < n; ++i) expected[b_offset + i] -= a[a_offset + i];
        ASSERT_EQ(sub_inplace_f32(a + a_offset, b + b_offset, n), kernels::KS_OK);
        ASSERT_EQ(std::memcmp(b, expected, sizeof b), 0);
      }
    }
  }
}

}  // namespace
}  // namespace cofil::group_tools
