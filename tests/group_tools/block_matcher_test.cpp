// The block matcher on small images with known answers: the order of equal
// distances, the window at the borders and across slices, the parity
// filters, the running threshold and the references that do not fit.
#include "block_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace cofil::group_tools {
namespace {

struct Result {
  std::vector<std::int32_t> table;
  std::vector<float> distances;
  std::vector<int> invalid;
};

Result run(const std::vector<float>& image, int M, int N, int D, std::vector<std::int32_t> refs,
           MatchSettings s) {
  Result r;
  const std::size_t cells = static_cast<std::size_t>(s.max_group_size) * refs.size();
  r.table.assign(cells, 0);
  r.distances.assign(cells, 0.0f);
  match_blocks({image.data(), M, N, D}, refs.data(), static_cast<int>(refs.size()), s,
               r.table.data(), r.distances.data(), [&](int i) { r.invalid.push_back(i); });
  return r;
}

MatchSettings settings(int v, int e, int t, int N2, double threshold, int parity = 0) {
  return {v, e, t, N2, threshold, parity};
}

// One row of pixels and 1 x 1 blocks: the distance of column c to the
// reference (column 0, value 0) is the square of its value.
TEST(BlockMatcher, EqualDistancesFollowTheInsertionWalk) {
  // Distances 1, 1, 0.25, 1, 0.25: the third insertion rotates the run of
  // ones behind it (c1 c2 becomes c2 c1); once the list is full only
  // strictly closer candidates enter, and the last 0.25 drops the first
  // pair (c2) of the last run.
  const std::vector<float> row = {0.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.5f};
  const Result r = run(row, 1, 6, 1, {1}, settings(1, 10, 0, 4, 1e9));
  EXPECT_EQ(r.table, (std::vector<std::int32_t>{1, 4, 6, 2}));
  EXPECT_EQ(r.distances, (std::vector<float>{0.0f, 0.25f, 0.25f, 1.0f}));
}

TEST(BlockMatcher, ThresholdAndListLengthLimitWhatEnters) {
  const std::vector<float> row = {0.0f, 1.0f, 0.0f, 0.5f, 2.0f};
  const struct {
    int N2;
    double threshold;
    std::vector<std::int32_t> table;
  } cases[] = {
      {5, 1e9, {1, 3, 4, 2, 5}},  // identical block (distance 0) behind the reference
      {5, 1.0, {1, 3, 4, 0, 0}},  // strict: a distance equal to the threshold stays out
      {5, 0.0, {1, 0, 0, 0, 0}},  // nothing is below 0
      {5, std::numeric_limits<double>::quiet_NaN(), {1, 0, 0, 0, 0}},
      {1, 1e9, {1}},  // full from the start: only the reference
      {2, 1e9, {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "N2 " << c.N2 << ", threshold " << c.threshold);
    EXPECT_EQ(run(row, 1, 5, 1, {1}, settings(1, 10, 0, c.N2, c.threshold)).table, c.table);
  }
}

// Distinct values, so that every accepted block has a distance of its own.
std::vector<float> ramp(int count) {
  std::vector<float> v(count);
  for (int i = 0; i < count; ++i) v[i] = static_cast<float>((i * 37) % 101) / 16.0f;
  return v;
}

std::vector<std::int32_t> sorted_column(const Result& r, int column, int N2) {
  std::vector<std::int32_t> c(r.table.begin() + column * N2, r.table.begin() + (column + 1) * N2);
  c.erase(std::remove(c.begin(), c.end(), 0), c.end());
  std::sort(c.begin(), c.end());
  return c;
}

// 1-based index of block (row, col, slice) in an M x N x D volume.
std::int32_t at(int row, int col, int slice, int M, int N) {
  return row + col * M + slice * M * N + 1;
}

TEST(BlockMatcher, WindowShiftsInwardAtBordersAndSpansSlices) {
  const int M = 7, N = 6, D = 4, v = 2;  // block rows 0..5, block columns 0..4
  const std::vector<float> image = ramp(M * N * D);
  const struct {
    int row, col, slice, e, t;
    int rows_lo, rows_hi, cols_lo, cols_hi, slices_lo, slices_hi;
  } cases[] = {
      {0, 0, 0, 1, 0, 0, 2, 0, 2, 0, 0},  // corner: shifted to keep three rows and columns
      {5, 4, 3, 1, 1, 3, 5, 2, 4, 1, 3},  // last block position and slice
      {3, 2, 1, 1, 1, 2, 4, 1, 3, 0, 2},  // centred
      {2, 2, 0, 9, 0, 0, 5, 0, 4, 0, 0},  // radius larger than the image: everything
      {2, 2, 2, 0, 0, 2, 2, 2, 2, 2, 2},  // radius 0: the reference alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << ", " << c.col << ", " << c.slice);
    const int N2 = 200;
    const Result r =
        run(image, M, N, D, {at(c.row, c.col, c.slice, M, N)}, settings(v, c.e, c.t, N2, 1e30));
    std::vector<std::int32_t> expected;
    for (int s = c.slices_lo; s <= c.slices_hi; ++s)
      for (int row = c.rows_lo; row <= c.rows_hi; ++row)
        for (int col = c.cols_lo; col <= c.cols_hi; ++col)
          expected.push_back(at(row, col, s, M, N));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted_column(r, 0, N2), expected);
    EXPECT_EQ(r.table[0], at(c.row, c.col, c.slice, M, N));  // the reference first
  }
}

TEST(BlockMatcher, ParityModesFilterCandidates) {
  const int M = 8, N = 8;
  const std::vector<float> image = ramp(M * N);
  const std::int32_t ref = at(3, 4, 0, M, N);
  const struct {
    int mode, e;
    std::vector<std::int32_t> expected;
  } cases[] = {
      {1, 1, {ref}},  // no other position of a 3 x 3 window has both parities
      {2, 1, {at(2, 4, 0, M, N), at(3, 3, 0, M, N), ref, at(3, 5, 0, M, N), at(4, 4, 0, M, N)}},
      {1,
       2,
       {at(1, 2, 0, M, N), at(1, 4, 0, M, N), at(1, 6, 0, M, N), at(3, 2, 0, M, N), ref,
        at(3, 6, 0, M, N), at(5, 2, 0, M, N), at(5, 4, 0, M, N), at(5, 6, 0, M, N)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", radius " << c.e);
    const Result r = run(image, M, N, 1, {ref}, settings(2, c.e, 0, 50, 1e30, c.mode));
    std::vector<std::int32_t> expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted_column(r, 0, 50), expected);
  }
  // Any other mode keeps all eight neighbours.
  EXPECT_EQ(sorted_column(run(image, M, N, 1, {ref}, settings(2, 1, 0, 50, 1e30, 7)), 0, 50).size(),
            9u);
}

TEST(BlockMatcher, SortedSquaredDifferencesOfWholeBlocks) {
  const int M = 6, N = 5, v = 3;
  std::vector<float> image(M * N);
  for (int i = 0; i < M * N; ++i) image[i] = static_cast<float>(i % 5) * 0.25f;
  const Result r = run(image, M, N, 1, {at(1, 1, 0, M, N)}, settings(v, 2, 0, 12, 1e30));
  for (int i = 0; i < 12 && r.table[i] != 0; ++i) {
    const int q = r.table[i] - 1, row = q % M, col = q / M;
    double d = 0.0;  // exact: quarters squared and summed
    for (int y = 0; y < v; ++y)
      for (int x = 0; x < v; ++x) {
        const double diff = image[(row + y) + (col + x) * M] - image[(1 + y) + (1 + x) * M];
        d += diff * diff;
      }
    EXPECT_EQ(r.distances[i], static_cast<float>(d)) << i;
    if (i > 0) {
      EXPECT_LE(r.distances[i - 1], r.distances[i]);
    }
  }
}

TEST(BlockMatcher, ReferencesOutsideTheirSliceAreReportedAndLeftZero) {
  const int M = 5, N = 4, D = 2, v = 2;
  const std::vector<float> image = ramp(M * N * D);
  // Row 4 and column 3 of either slice leave the block partly outside.
  const Result r = run(image, M, N, D, {at(4, 0, 0, M, N), at(1, 1, 1, M, N), at(0, 3, 1, M, N)},
                       settings(v, 1, 1, 3, 1e30));
  EXPECT_EQ(r.invalid, (std::vector<int>{0, 2}));
  for (int i : {0, 1, 2, 6, 7, 8}) {
    EXPECT_EQ(r.table[i], 0);
    EXPECT_EQ(r.distances[i], 0.0f);
  }
  EXPECT_EQ(r.table[3], at(1, 1, 1, M, N));
}

TEST(BlockMatcher, BlockLargerThanTheImageMakesEveryReferenceInvalid) {
  const std::vector<float> image = ramp(12);
  const Result r = run(image, 3, 4, 1, {1, 2}, settings(4, 1, 0, 2, 1e30));
  EXPECT_EQ(r.invalid, (std::vector<int>{0, 1}));
  EXPECT_EQ(r.table, (std::vector<std::int32_t>(4, 0)));
}

}  // namespace
}  // namespace cofil::group_tools
