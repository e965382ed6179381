// The frame window's schedule, the predictive search following a known motion
// through the window, and how a group is merged from hand-made lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "frame_window.h"
#include "group_merge.h"
#include "temporal_matcher.h"
#include "video_fixtures.h"

namespace cv = cofil::video;

namespace {

struct Schedule {
  int NF, T;
};

// Every slot gains 3 in its numerator and 2 in its plane per frame, so a
// frame reads 1.5 exactly when it was divided once after its last gain.
TEST(FrameWindow, EachFrameIsCurrentInTurnAndDividedOnceAfterItsLastGroup) {
  for (const Schedule s : {Schedule{3, 6}, {1, 4}, {5, 5}, {5, 6}, {4, 4}, {3, 3}, {3, 9}}) {
    SCOPED_TRACE(::testing::Message() << "NF " << s.NF << ", T " << s.T);
    std::vector<float> ids(s.T), out(s.T, 0.0f);
    for (int t = 0; t < s.T; ++t) ids[t] = static_cast<float>(t);
    cv::FrameWindow w(s.NF, 1, ids.data(), ids.data(), out.data());
    const int half = s.NF / 2;
    for (int t = 0; t < s.T; ++t) {
      w.advance(t, s.T);
      ASSERT_EQ(w.match[w.current][0], static_cast<float>(t));
      for (int k = 0; k < s.NF; ++k) {
        ASSERT_EQ(w.match[k] - ids.data(), w.out[k] - out.data());
        w.out[k][0] += 3.0f;
        w.plane[k][0] += 2.0f;
      }
      w.finish(t, s.T);
      for (int u = 0; u < s.T; ++u) {
        const int finished_at = u <= s.T - s.NF - 1 ? u + half : s.T - 1;
        if (t >= finished_at) {
          EXPECT_EQ(out[u], 1.5f) << "frame " << u << " after t " << t;
        } else {
          EXPECT_EQ(std::fmod(out[u], 3.0f), 0.0f) << "frame " << u << " after t " << t;
        }
      }
    }
  }
}

TEST(FrameWindow, WorkedScheduleOfThreeSlotsOverSixFrames) {
  std::vector<float> ids = {0, 1, 2, 3, 4, 5}, out(6, 0.0f);
  cv::FrameWindow w(3, 1, ids.data(), ids.data(), out.data());
  const float first[6] = {0, 0, 1, 2, 3, 3};  // window's first frame per t
  const int slot[6] = {0, 1, 1, 1, 1, 2};
  for (int t = 0; t < 6; ++t) {
    w.advance(t, 6);
    EXPECT_EQ(w.match[0][0], first[t]);
    EXPECT_EQ(w.current, slot[t]);
  }
}

TEST(PredictiveSearch, FollowsTheMotionFoundFrameByFrame) {
  const int M = 32, N = 44, T = 7, n = 4;
  // Without noise, what lies at (i, j) in frame t lies at (i + 2, j + 3) in
  // frame t - 1.
  const std::vector<float> video = fixtures::moving_texture(M, N, T, -2, -3, 0.0f, 3);
  cv::VideoParams p;
  p.M = M, p.N = N, p.T = T, p.block_size = n, p.temporal_window = T, p.best_per_frame = 2;
  p.search_radius = 3, p.predict_radius = 3, p.match_threshold = 1e6f, p.same_frame_bias = 0.0f;
  std::vector<const float*> frames(T);
  for (int t = 0; t < T; ++t) frames[t] = video.data() + static_cast<size_t>(t) * M * N;
  cv::TemporalMatcher<0> matcher(p, cv::MatchRules{});
  matcher.match(frames.data(), 3, 10, 20);
  const cv::BestLists& l = matcher.lists();

  struct Expected {
    int slot, x, y, centre_x, centre_y;
  };
  // Slot 2 is found around the reference; slot 1 around (14, 26) = 2·(12, 23) - (10, 20);
  // slot 0 around 2·(14, 26) - (14, 26). The same forward in time.
  for (const Expected e : {Expected{3, 10, 20, -1, -1},
                           {2, 12, 23, 10, 20},
                           {1, 14, 26, 14, 26},
                           {0, 16, 29, 14, 26},
                           {4, 8, 17, 10, 20},
                           {5, 6, 14, 6, 14},
                           {6, 4, 11, 6, 14}}) {
    const int b = l.best(e.slot);
    EXPECT_EQ(l.x[b], e.x) << "slot " << e.slot;
    EXPECT_EQ(l.y[b], e.y) << "slot " << e.slot;
    if (e.centre_x >= 0) {
      EXPECT_EQ(l.code[b], cv::position_code(e.centre_x, e.centre_y)) << "slot " << e.slot;
    }
  }
  EXPECT_EQ(l.dist[l.best(3)], -1024.0f);
  EXPECT_EQ(l.dist[l.best(2)], 0.0f);
}

TEST(PositionCode, PacksColumnHighAndRowLowAndPredictsTheNextCentre) {
  EXPECT_EQ(cv::position_code(10, 20), 20u * 65536u + 10u);
  const cv::BlockPoint c = cv::decoded_position(cv::position_code(10, 20));
  EXPECT_EQ(c.fast, 10);
  EXPECT_EQ(c.slow, 20);
  const cv::BlockPoint p = cv::predicted_centre({15, 28}, {14, 26});
  EXPECT_EQ(p.fast, 16);
  EXPECT_EQ(p.slow, 30);
  // A centre left of the frame wraps and unpacks by the same arithmetic.
  EXPECT_EQ(cv::position_code(-1, 0), 0xFFFFFFFFu);
}

// A best match p1 anywhere in a frame of up to 2^31 - 1 block positions a
// side, the centre p0 decoded from 16 bits a coordinate: the predicted centre
// is exact (from p1 = 2^30 on it passes 32 bits), and packs into the code the
// wrapping 32-bit sum gives.
TEST(PositionCode, PredictedCentresAreExactAndPackAsTheWrappingSum) {
  const int64_t kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    cv::BlockPoint p1, p0, centre;
    uint32_t code;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {0, 0}, {0, 0}, 0u},
      {{1, 0}, {65535, 65535}, {-65533, -65535}, 0x0000'0003u},
      {{(1 << 30) - 1, 0}, {0, 0}, {(1LL << 31) - 2, 0}, 0x7FFF'FFFEu},
      {{1 << 30, 1 << 30}, {0, 0}, {1LL << 31, 1LL << 31}, 0x8000'0000u},
      {{1 << 30, 3}, {1, 7}, {(1LL << 31) - 1, -1}, 0x7FFE'FFFFu},
      {{kMax, kMax}, {0, 0}, {2 * kMax, 2 * kMax}, 0xFFFD'FFFEu},
      {{kMax, 0}, {65535, 0}, {2 * kMax - 65535, 0}, 0xFFFE'FFFFu},
      // Not positions a matcher holds, but the arithmetic does not overflow.
      {{kMin, kMin}, {kMax, kMax}, {2 * kMin - kMax, 2 * kMin - kMax}, 0x8001'0001u},
  };
  for (const Case& c : cases) {
    const cv::BlockPoint p = cv::predicted_centre(c.p1, c.p0);
    EXPECT_EQ(p.fast, c.centre.fast) << c.p1.fast << " " << c.p0.fast;
    EXPECT_EQ(p.slow, c.centre.slow) << c.p1.slow << " " << c.p0.slow;
    EXPECT_EQ(cv::position_code(p.fast, p.slow), c.code) << c.p1.fast << " " << c.p1.slow;
  }
}

// A full-search window about a position inside the frame, clipped to it, for
// radii up to INT_MAX and frames of up to INT_MAX block positions a side.
TEST(ClippedSpan, StaysInsideTheFrameWhereCentrePlusRadiusPassesTheIntRange) {
  const int kMax = INT32_MAX;
  struct Case {
    int centre, r, extent, lo, hi;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 0, 0},
      {5, 1, 10, 4, 6},
      {5, 3, 7, 2, 6},
      {0, kMax, 1, 0, 0},
      {0, kMax, kMax, 0, kMax - 1},
      {kMax - 1, kMax, kMax, 0, kMax - 1},
      {1 << 30, 1 << 30, kMax, 0, kMax - 1},
      {(1 << 30) + 5, 1 << 30, kMax, 5, kMax - 1},
      {(1 << 30) - 5, 1 << 30, kMax, 0, kMax - 4},
  };
  for (const Case& c : cases) {
    const cofil::Span s = cofil::clipped_span(c.centre, c.r, c.extent);
    EXPECT_EQ(s.lo, c.lo) << c.centre << " " << c.r << " " << c.extent;
    EXPECT_EQ(s.hi, c.hi) << c.centre << " " << c.r << " " << c.extent;
  }
}

// Lists of NF slots x NB entries from per-slot distances (worst first).
cv::BestLists lists_of(const std::vector<std::vector<float>>& per_slot) {
  const int NF = static_cast<int>(per_slot.size()), NB = static_cast<int>(per_slot[0].size());
  cv::BestLists l(NF, NB);
  for (int s = 0; s < NF; ++s)
    for (int k = 0; k < NB; ++k) {
      const int i = l.index(s, k);
      l.dist[i] = per_slot[s][k];
      l.x[i] = 100 * s + k;  // identifies the entry
      l.code[i] = static_cast<uint32_t>(1000 + i);
    }
  return l;
}

struct MergeCase {
  const char* what;
  std::vector<std::vector<float>> lists;
  int max_group;
  float tau, beta;
  int K;
  std::vector<int> members;  // x of the members, best first
};

TEST(GroupMerge, TakesEntriesByDistanceWithTheSameFramePenalty) {
  const float F = cv::kDistanceInit;
  const MergeCase cases[] = {
      {"no bias: plain ascending order",
       {{5, 2, -1024}, {6, 3, 1}},
       32,
       10,
       0,
       4,
       {2, 102, 1, 101}},
      {"a frame's second block penalised behind another frame's",
       {{F, F, -1024}, {F, 2, 1}, {F, F, 2.5f}},
       32,
       10,
       1,
       4,
       {2, 102, 202, 101}},
      {"penalised to the threshold: never taken",
       {{F, 8, -1024}, {F, 9, 3}},
       32,
       10,
       2,
       2,
       {2, 102}},
      {"equal distances: the higher slot first",
       {{F, 4, -1024}, {F, F, 4}},
       32,
       10,
       0,
       2,
       {2, 102}},
      {"equal to the threshold: rejected", {{F, 10, -1024}, {F, F, 9.5f}}, 32, 10, 0, 2, {2, 102}},
      {"cut to the group cap before the power of two",
       {{F, 1, -1024}, {F, 3, 2}},
       3,
       10,
       0,
       2,
       {2, 1}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    cv::BestLists l = lists_of(c.lists);
    std::vector<int> count(l.NF);
    const int K = cv::merge_group(l, c.max_group, c.tau, c.beta, count.data());
    ASSERT_EQ(K, c.K);
    for (int m = 0; m < K; ++m) EXPECT_EQ(l.x[l.L - 1 - m], c.members[m]) << "member " << m;
  }
}

TEST(GroupMerge, PenaltyMovesEntriesButNotTheirCodes) {
  const float F = cv::kDistanceInit;
  const std::vector<std::vector<float>> lists = {{F, F, -1024}, {F, 2, 1}, {F, F, 2.5f}};
  cv::BestLists l = lists_of(lists);
  std::vector<int> count(3);
  cv::merge_group(l, 32, 10, 1, count.data());  // entry 101 (2 -> 3) swaps below 202 (2.5)
  cv::BestLists s = lists_of(lists);
  cv::merge_group(s, 1, 10, 0, count.data());  // sorts only
  EXPECT_EQ(l.code, s.code);
  EXPECT_NE(l.x, s.x);
}

TEST(GroupMerge, GroupSizeIsTheLargestPowerOfTwoUpToThirtyTwo) {
  const int accepted[] = {1, 2, 3, 4, 7, 8, 15, 16, 31, 32, 33, 64};
  const int expected[] = {1, 2, 2, 4, 4, 8, 8, 16, 16, 32, 32, 32};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(cv::group_size_for(accepted[i]), expected[i]);
}

}  // namespace
