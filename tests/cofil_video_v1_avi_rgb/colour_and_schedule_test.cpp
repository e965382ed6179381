// Opponent colour conversion and write-back, and the frame schedule of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_window.h"
#include "opponent_colour.h"

namespace cofil::avi_video {
namespace {

// Checks the colour conversion and the sliding frame window apart from the video stages. The
// colour tests run pixels through the forward transform, compare the results with known values and
// ranges, and bring a sample of them back through the inverse and the byte limiter. The schedule
// tests give run_frame_loop callbacks that record or count its calls, so the order of loads,
// filtering and writes can be compared without any video data.
TEST(OpponentColour, KnownPixelsAndTheRangesOverEveryColour) {
  struct Case {
    uint8_t p[3];
    int16_t c[3];
  };
  // (0, 0, 255): c1 = -180.31 + 0.5 truncates toward zero to -179.
  const Case cases[] = {{{0, 0, 0}, {0, 0, 0}},
                        {{0, 0, 255}, {147, -179, 104}},
                        {{255, 255, 255}, {442, 0, 0}},
                        {{255, 0, 0}, {147, 180, 104}},
                        {{0, 255, 0}, {147, 0, -207}}};
  for (const Case& k : cases) {
    int16_t c[3];
    opponent_transform(k.p, c);
    EXPECT_EQ(c[0], k.c[0]);
    EXPECT_EQ(c[1], k.c[1]);
    EXPECT_EQ(c[2], k.c[2]);
  }
  // The starting bounds lie outside the int16 results expected, so the first colour replaces them.
  int lo[3] = {1000, 1000, 1000}, hi[3] = {-1000, -1000, -1000};
  for (int v = 0; v < (1 << 24); ++v) {
    const uint8_t p[3] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16)};
    int16_t c[3];
    opponent_transform(p, c);
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min<int>(lo[i], c[i]);
      hi[i] = std::max<int>(hi[i], c[i]);
    }
  }
  EXPECT_EQ(lo[0], 0);
  EXPECT_EQ(hi[0], 442);
  // Adding 0.5 and truncating makes the ranges lopsided: -180.31 becomes -179 while 180.31 becomes
  // 180, and likewise -208.2 becomes -207 while 208.2 becomes 208.
  EXPECT_EQ(lo[1], -179);
  EXPECT_EQ(hi[1], 180);
  EXPECT_EQ(lo[2], -207);
  EXPECT_EQ(hi[2], 208);
}

// Three int16 roundings and the byte rounding: within 2 of the bytes.
TEST(OpponentColour, InverseOfTheScaledSamplesGivesTheBytesBack) {
  // The step 4099 is 0x1003, so the low byte moves by 3 and the second by 16 plus carries; 4094
  // colours are tried instead of all 16.7 million.
  for (int v = 0; v < (1 << 24); v += 4099) {
    const uint8_t p[3] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16)};
    int16_t c[3];
    opponent_transform(p, c);
    const float y[3] = {c[0] * kByteScale, c[1] * kByteScale, c[2] * kByteScale};
    float s[3];
    opponent_inverse(y, s);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(limited_byte(s[i]), p[i], 2) << v;
  }
}

TEST(OpponentColour, ByteAndTableLimits) {
  struct Case {
    float s;
    int byte;
  };
  // 254.4 / 255 giving 254 and 0.49 / 255 giving 0 pin rounding to the nearest byte; the 1e30
  // cases need limiting before any conversion to an integer.
  const Case bytes[] = {{0.0f, 0},    {1.0f, 255},     {1.5f, 255},      {-0.5f, 0},
                        {-0.003f, 0}, {1.0f / 255, 1}, {0.49f / 255, 0}, {254.4f / 255, 254},
                        {1e30f, 255}, {-1e30f, 0}};
  for (const Case& c : bytes) EXPECT_EQ(limited_byte(c.s), c.byte) << c.s;

  std::vector<int32_t> table(65536);
  // Bit 8 is set to show that it is dropped, and low bytes stay at or below 0x7F, so a result of
  // 255 can only come from the upper limit.
  for (int i = 0; i < 65536; ++i) table[static_cast<size_t>(i)] = 0x100 | (i & 0x7F);
  table[0] = 0x180;  // only the low byte counts: 0x80
  struct TableCase {
    float s;
    int byte;
  };
  // Index 65535 still reads the table and gives 127, but 65535.5 is already past the end and gives
  // 255. Below zero, -0.9 reads entry 0 while -2 gives 0 without the 0x80 stored there.
  const TableCase looked_up[] = {
      {-0.9f / 65536, 0x80},  // index truncates to 0
      {-2.0f / 65536, 0},      {3.0f / 65536, 3}, {65535.0f / 65536, 65535 & 0x7F},
      {65535.5f / 65536, 255}, {2.0f, 255}};
  for (const TableCase& c : looked_up) EXPECT_EQ(table_byte(c.s, table.data()), c.byte) << c.s;
}

// Loads, current slots and writes of the schedule, as text.
std::string schedule(int Nt, int end) {
  // F is a load that fills the window and L one that slides it; w writes a frame leaving the
  // window, W one left at the end, and r marks the last callback.
  std::string log;
  run_frame_loop(
      end, Nt,
      [&](int frame, int slot, bool sliding) {
        log += (sliding ? "L" : "F") + std::to_string(frame) + ">" + std::to_string(slot) + " ";
        return true;
      },
      [&](int cur) { log += "c" + std::to_string(cur) + " "; },
      [&](int slot, int frame, bool leaving) {
        log += (leaving ? "w" : "W") + std::to_string(frame) + "<" + std::to_string(slot) + " ";
      },
      [&] { log += "r "; });
  return log;
}

TEST(FrameSchedule, LoadsFiltersAndWritesEveryFrameOnceInOrder) {
  // With five slots the middle is slot 2. Frames 0 and 1 are filtered off-centre, frames 2 to 7 in
  // slot 2 as the window slides, and 8 and 9 in slots 3 and 4 because nothing more is loaded.
  EXPECT_EQ(schedule(5, 10),
            "F0>0 F1>1 F2>2 F3>3 F4>4 c0 c1 c2 w0<0 r L5>4 c2 w1<0 r L6>4 c2 w2<0 "
            "r L7>4 c2 w3<0 r L8>4 c2 w4<0 r L9>4 c2 c3 c4 W5<0 W6<1 W7<2 W8<3 W9<4 ");
  EXPECT_EQ(schedule(1, 3), "F0>0 c0 w0<0 r L1>0 c0 w1<0 r L2>0 c0 W2<0 ");
  EXPECT_EQ(schedule(3, 3), "F0>0 F1>1 F2>2 c0 c1 c2 W0<0 W1<1 W2<2 ");
}

TEST(FrameSchedule, AFailedLoadStopsTheLoop) {
  int filtered = 0;
  // Frames 0 and 1 are filtered after the fill and frame 2 once frame 3 is loaded, which makes
  // three before the load of frame 4 fails.
  const bool done = run_frame_loop(
      6, 3, [](int frame, int, bool) { return frame != 4; }, [&](int) { ++filtered; },
      [](int, int, bool) {}, [] {});
  EXPECT_FALSE(done);
  EXPECT_EQ(filtered, 3);  // frame 4 is loaded before frame 3 is filtered
}

}  // namespace
}  // namespace cofil::avi_video
