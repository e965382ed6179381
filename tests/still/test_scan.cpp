// The reference scan's bookkeeping: best-list order, the group-size rule and
// the ring cursors near the bottom of the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scan.h"

namespace cofil {
namespace {

TEST(GroupSize, LargestPowerOfTwoCappedAt64) {
  const std::vector<std::pair<int, int>> cases = {{1, 1},   {2, 2},   {3, 2},   {7, 4},   {8, 8},
                                                  {33, 32}, {34, 32}, {63, 32}, {64, 64}, {71, 64}};
  for (auto [accepted, expected] : cases) EXPECT_EQ(group_size_for(accepted), expected) << accepted;
}

TEST(BestList, KeepsDescendingOrderAndEqualDistancesInArrivalOrder) {
  BestList best(5);
  best.reset(10.0f);
  const std::vector<std::pair<float, int>> inserts = {{4, 1}, {2, 2}, {4, 3}, {6, 4}, {1, 5}};
  for (auto [d, p] : inserts) {
    if (d < best.worst()) best.insert(d, p);
  }
  best.set_reference(99);
  // Group order: reference, then increasing distance, the earlier of two equal
  // distances first; the worst candidate (6) fell out.
  const std::vector<int> expected = {99, 5, 2, 1, 3};
  for (int m = 0; m < 5; ++m) EXPECT_EQ(best.member(m), expected[m]) << m;
  EXPECT_EQ(best.accepted_count(10.0f), 5);
  EXPECT_EQ(best.accepted_count(4.0f), 3);  // 4 is not strictly below 4
}

TEST(BestList, SizeTwoKeepsBestCandidateInSlotZero) {
  BestList best(2);
  best.reset(10.0f);
  for (auto [d, p] : std::vector<std::pair<float, int>>{{5, 1}, {3, 2}, {4, 3}}) {
    if (d < best.worst()) best.insert(d, p);
  }
  best.set_reference(7);
  EXPECT_EQ(best.member(0), 7);
  EXPECT_EQ(best.member(1), 2);
}

// Measured in any order and ranked apart, a full search must end with the
// group a best list builds taking the same candidates in the search order:
// many equal distances (each tie broken by search order), distances equal to
// the threshold (never taken), NaN, thresholds of infinity, 0 and below, and
// lists longer than the candidates.
TEST(RankedCandidates, AnyMeasuringOrderGivesTheGroupOfTheSearchOrder) {
  struct Case {
    int size;
    float threshold;
    int candidates;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {{2, 6.0f, 40},  {3, 6.0f, 40},   {5, 3.0f, 40},
                                   {16, 6.0f, 60}, {32, 6.0f, 300}, {32, 9.0f, 20},
                                   {16, inf, 60},  {5, 0.0f, 20},   {5, -1.0f, 20}};
  uint32_t seed = 11;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (const Case& c : cases) {
    std::vector<float> d(c.candidates);
    for (auto& v : d) v = static_cast<float>(next() % 9);  // 0 ... 8: many ties
    d[c.candidates / 2] = std::nanf("");
    BestList in_order(c.size);
    in_order.reset(c.threshold);
    for (int k = 0; k < c.candidates; ++k) {
      if (d[k] < in_order.worst()) in_order.insert(d[k], 1000 + k);
    }
    in_order.set_reference(7);

    std::vector<int> order(c.candidates);
    for (int k = 0; k < c.candidates; ++k) order[k] = k;
    // The reversed order first (every later equal distance comes first), then shuffles.
    for (int shuffle = 0; shuffle < 4; ++shuffle) {
      if (shuffle == 0)
        std::reverse(order.begin(), order.end());
      else
        for (int k = c.candidates - 1; k > 0; --k) std::swap(order[k], order[next() % (k + 1)]);
      RankedCandidates ranked(c.size - 1);
      ranked.reset(c.threshold);
      for (int k : order) {
        if (ranked.takes(d[k], k)) ranked.insert(d[k], k, 1000 + k);
      }
      ranked.sort();
      BestList best(c.size);
      best.reset(c.threshold);
      best.take(ranked);
      best.set_reference(7);
      const int accepted = in_order.accepted_count(c.threshold);
      ASSERT_EQ(best.accepted_count(c.threshold), accepted) << c.size << " shuffle " << shuffle;
      for (int m = 0; m < accepted; ++m)
        EXPECT_EQ(best.member(m), in_order.member(m)) << c.size << " shuffle " << shuffle << " m " << m;
    }
  }
}

// A stage that records what the scan asks of it; every candidate matches at a
// distance given by its ring position, so the groups are predictable.
struct RecordingStage {
  RecordingStage(const ScanParams& p, int step) : geo(p), next_step(step) {}
  RingGeometry geo;
  int next_step;
  std::vector<std::pair<int, int>> rows_computed;  // (block row, slot)
  std::map<int, std::set<int>> candidate_rows;     // reference row -> block rows measured
  std::vector<std::pair<int, int>> references;     // (block row, column)
  std::vector<int> pending_slots;                  // candidates of the current reference
  int highest_slot = -1;                           // of every row, reference and candidate

  void compute_row(int x, int slot) {
    rows_computed.push_back({x, slot});
    highest_slot = std::max(highest_slot, slot);
  }
  bool match(int ref, int cand, float bound, float& d) {
    highest_slot = std::max({highest_slot, ref / geo.block_cols, cand / geo.block_cols});
    pending_slots.push_back(cand / geo.block_cols);
    d = 1.0f + cand % 7;
    return d < bound;
  }
  // Candidates one at a time, so every measured position is recorded.
  bool batched() const { return false; }
  void match_runs(int, const LaneRun*, int, float, LanePartials*, int*) {}
  int filter_group(const int* members, int, int l) {
    for (int slot : pending_slots) candidate_rows[l].insert(geo.block_row_of_slot(slot, l));
    pending_slots.clear();
    references.push_back({l, members[0] % geo.block_cols});
    return next_step;
  }
};

ScanParams params(int M, int N, int n, int step, int radius, int period, int predict) {
  return {M, N, n, 8, step, ring_rows_for(radius), predict, period, 100.0f};
}

// The ring's size from the radius and what the stages store of it, up to the
// largest radius the gateways accept (the image's block rows, at most INT_MAX):
// a ring of more rows than the image has keeps each block row in the slot of
// its own number.
TEST(RingGeometry, RowsSlotsAndRowsOfSlotsAtTheLimits) {
  const int kMax = std::numeric_limits<int>::max();
  struct Case {
    int M, N, n, radius;
    long long ring_rows;
    int slots;
    int l, slot, row;  // block row l in slot slot_of_row(l); slot holds `row` meanwhile
  };
  const std::vector<Case> cases = {
      {26, 10, 4, 0, 1, 1, 22, 0, 22},
      {26, 10, 4, 1, 3, 3, 22, 0, 21},
      {26, 10, 4, 3, 7, 7, 22, 0, 21},
      {26, 10, 4, 22, 45, 23, 22, 0, 0},  // reaches every block row from any
      {26, 10, 4, 23, 47, 23, 22, 0, 0},  // the image's extent, the largest accepted
      {(1 << 30) + 5, 1, 1, 1 << 30, (1LL << 31) + 1, (1 << 30) + 5, (1 << 30) + 4, 4, 4},
      {(1 << 30) + 5, 1, 1, 1 << 30, (1LL << 31) + 1, (1 << 30) + 5, 0, 1 << 30, 1 << 30},
      {kMax, 1, 1, kMax, (1LL << 32) - 1, kMax, kMax - 1, 0, 0},
      {kMax, 1, 1, kMax - 1, (1LL << 32) - 3, kMax, kMax - 1, kMax - 1, kMax - 1},
  };
  for (const Case& c : cases) {
    const RingGeometry geo(params(c.M, c.N, c.n, 1, c.radius, 1, 0));
    const std::string where = "M " + std::to_string(c.M) + " radius " + std::to_string(c.radius);
    EXPECT_EQ(geo.ring_rows, c.ring_rows) << where;
    EXPECT_EQ(geo.radius, c.radius) << where;
    EXPECT_EQ(geo.slots, c.slots) << where;
    EXPECT_EQ(geo.slot_of_row(c.l), c.l % c.ring_rows) << where;
    EXPECT_EQ(geo.block_row_of_slot(c.slot, c.l), c.row) << where << " l " << c.l;
  }
}

TEST(ReferenceScan, RingFillsEachRowOnceIntoItsSlot) {
  const ScanParams p = params(26, 10, 4, 3, 3, 1, 2);  // 23 block rows, 7 ring slots
  RecordingStage st(p, 3);
  reference_scan(p, st);
  ASSERT_EQ(st.rows_computed.size(), 23u);
  for (size_t x = 0; x < st.rows_computed.size(); ++x) {
    EXPECT_EQ(st.rows_computed[x].first, static_cast<int>(x));
    EXPECT_EQ(st.rows_computed[x].second, static_cast<int>(x % 7));
  }
}

TEST(ReferenceScan, LatticeIncludesLastRowAndColumn) {
  const ScanParams p = params(14, 13, 3, 4, 1, 1, 1);  // 12 block rows, 11 block columns
  RecordingStage st(p, 4);
  reference_scan(p, st);
  std::set<int> rows, cols;
  for (auto [l, J] : st.references) {
    rows.insert(l);
    cols.insert(J);
  }
  EXPECT_EQ(rows, (std::set<int>{0, 4, 8, 11}));
  EXPECT_EQ(cols, (std::set<int>{0, 4, 8, 10}));
}

TEST(ReferenceScan, ShortColumnStepCarriesAcrossRows) {
  const ScanParams p = params(12, 30, 4, 5, 1, 1, 1);  // 27 block columns
  RecordingStage st(p, 3);                             // what a sparse group would ask for
  reference_scan(p, st);
  std::vector<int> first_row;
  for (auto [l, J] : st.references)
    if (l == 0) first_row.push_back(J);
  EXPECT_EQ(first_row, (std::vector<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 26}));
}

// 7 ring slots (radius 3), 20 block rows: near the bottom the predictive
// windows stop at both seams and never reach a row outside l-3 ... 19.
TEST(ReferenceScan, PredictiveWindowsStayInsideTheComputedBand) {
  const ScanParams p = params(23, 40, 4, 1, 3, 1000, 3);
  RecordingStage st(p, 1);
  reference_scan(p, st);
  ASSERT_EQ(st.candidate_rows.size(), 20u);
  for (const auto& [row, seen] : st.candidate_rows) {
    for (int x : seen) {
      EXPECT_GE(x, row - 3) << "reference row " << row;
      EXPECT_LE(x, std::min(row + 3, 19)) << "reference row " << row;
    }
  }
  // The last row still searches back to row 16 (slots 2 ... 5 at the seam).
  EXPECT_EQ(*st.candidate_rows[19].begin(), 16);
}

// A radius of every block row reaches nothing that one row less does not, so
// the scan asks the stage for the same rows, slots and candidates. Rings of
// more rows than the image use only the slots of block rows, the ones the
// stages store (every slot recorded is below the image's block rows).
TEST(ReferenceScan, RingsLargerThanTheImageUseOnlyTheSlotsOfBlockRows) {
  const int M = 23, N = 12, n = 4, A = M - n + 1;  // 20 block rows, 9 block columns
  for (const int period : {1, 3}) {
    for (const int predict : {1, 2, 7}) {
      std::vector<RecordingStage> runs;
      for (int radius = A / 2; radius <= A; ++radius) {
        const ScanParams p = params(M, N, n, 2, radius, period, predict);
        RecordingStage st(p, 2);
        reference_scan(p, st);
        for (auto [x, slot] : st.rows_computed) EXPECT_EQ(slot, x) << "radius " << radius;
        EXPECT_EQ(st.highest_slot, A - 1) << "radius " << radius;
        runs.push_back(std::move(st));
      }
      const RecordingStage& extent = runs.back();
      const RecordingStage& one_less = runs[runs.size() - 2];
      EXPECT_EQ(extent.rows_computed, one_less.rows_computed) << period << " " << predict;
      EXPECT_EQ(extent.candidate_rows, one_less.candidate_rows) << period << " " << predict;
      EXPECT_EQ(extent.references, one_less.references) << period << " " << predict;
    }
  }
}

}  // namespace
}  // namespace cofil
