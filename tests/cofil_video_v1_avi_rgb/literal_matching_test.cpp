// The window matcher against the step-by-step one of literal_matching.h, group for group, on
// small random windows with motion, ties and static blocks.
#include "literal_matching.h"

#include <gtest/gtest.h>

#include "avi_test_support.h"
#include "window_matching.h"

namespace cofil::avi_video {
namespace {

TEST(WindowMatching, AgreesWithTheStepByStepMatcherOnRandomWindows) {
  avi_test::Lcg rng(2024);
  const auto pick = [&rng](int lo, int hi) {
    return lo + static_cast<int>(rng.next() % (hi - lo + 1));
  };
  const float thresholds[] = {0.002f, 0.01f, 0.05f, 1e9f};
  const float statics[] = {-1.0f, 0.0f, 0.004f};
  int groups = 0, grown = 0;
  for (int run = 0; run < 120; ++run) {
    const int W = pick(6, 22), H = pick(6, 18), Nt = 2 * pick(0, 2) + 1;
    MatchParams p{pick(1, 11),
                  pick(0, 3),
                  pick(0, 2),
                  pick(1, 40),
                  Nt,
                  pick(1, 4),
                  thresholds[pick(0, 3)],
                  statics[pick(0, 2)],
                  pick(0, 1) == 1};
    // A coarse texture (few levels, so ties happen) drifting by up to a pixel per slot.
    const int dx = pick(-1, 1), dy = pick(-1, 1), levels = pick(2, 6);
    std::vector<int> texture(64 * 64);
    for (int& v : texture) v = static_cast<int>(rng.next() % static_cast<uint32_t>(levels)) * 9;
    std::vector<std::vector<int>> c0(static_cast<size_t>(Nt),
                                     std::vector<int>(static_cast<size_t>(W * H)));
    std::vector<std::vector<int16_t>> frames(static_cast<size_t>(Nt),
                                             std::vector<int16_t>(static_cast<size_t>(W * H)));
    for (int s = 0; s < Nt; ++s)
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const int v =
              texture[static_cast<size_t>(((y - s * dy + 64) % 64) * 64 + (x - s * dx + 64) % 64)] +
              (pick(0, 7) == 0 ? pick(0, 3) : 0);
          c0[static_cast<size_t>(s)][static_cast<size_t>(y * W + x)] = v;
          frames[static_cast<size_t>(s)][static_cast<size_t>(y * W + x)] = static_cast<int16_t>(v);
        }
    std::vector<std::vector<uint8_t>> flags(static_cast<size_t>(Nt),
                                            std::vector<uint8_t>(static_cast<size_t>(W * H)));
    auto literal_flags = flags;
    std::vector<const int16_t*> frame_ptrs;
    std::vector<uint8_t*> flag_ptrs;
    for (int s = 0; s < Nt; ++s) {
      frame_ptrs.push_back(frames[static_cast<size_t>(s)].data());
      flag_ptrs.push_back(flags[static_cast<size_t>(s)].data());
    }
    WindowMatcher<0> matcher(p, FrameGeometry{W, H, 3 * W, 3 * W * H});
    literal::LiteralMatcher literal(p, W, H);
    Member group[32];
    for (int cur = 0; cur < Nt; ++cur)
      for (int x = 0; x < W - p.block_size + 1; ++x)
        for (int y = 0; y < H - p.block_size + 1; ++y) {
          const int G = matcher.match(frame_ptrs.data(), flag_ptrs.data(), cur, x, y, group);
          const literal::Group want = literal.match(c0, literal_flags, cur, x, y);
          ASSERT_EQ(G, want.size) << "run " << run << " cur " << cur << " at " << x << "," << y;
          for (int i = 0; i < G; ++i) {
            ASSERT_EQ(group[i].slot, want.members[static_cast<size_t>(i)].slot)
                << "run " << run << " member " << i;
            ASSERT_EQ(group[i].x, want.members[static_cast<size_t>(i)].x)
                << "run " << run << " member " << i;
            ASSERT_EQ(group[i].y, want.members[static_cast<size_t>(i)].y)
                << "run " << run << " member " << i;
          }
          ++groups;
          grown += G > 1;
        }
    ASSERT_EQ(flags, literal_flags) << "run " << run;
  }
  EXPECT_GT(grown, groups / 4);  // the cases exercise real groups, not only lone references
}

}  // namespace
}  // namespace cofil::avi_video
