// Runs of neighbouring candidates measured side by side (more runs than are
// summed at once, some with no lane to measure, some lanes starting above the
// bound) must reach, lane by lane and with the bound falling between them, the
// decisions and distances of the one-by-one measure.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/block_distance.h"

namespace cofil {

// The one-by-one decision of lane j against the bound in force when it is reached.
inline bool lane_accepted(const LanePartials& p, int j, float bound) {
  if (p.start[j] > bound || p.part[0][j] > bound || p.part[1][j] > bound) return false;
  return p.part[2][j] < bound;
}

using LaneMeasure = void (*)(const float* ref, const float* w, const float* const* cand,
                             size_t stride, int coeffs, int count, float bound, LanePartials* out,
                             int* pass);

// single(ref, cand, stride, coeffs, start, bound, out) is the one-by-one
// measure; w (null or coeffs weights) goes to the lanes.
template <class Single>
void check_lanes_against(LaneMeasure measure, Single&& single, const float* w, int coeffs) {
  const int runs = 11, cols = 11;
  const size_t stride = cols + kMatchLanes;  // room for the lanes past the end
  uint32_t seed = 7 + coeffs;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  std::vector<float> ring(coeffs * stride + 8), ref(coeffs);
  for (auto& v : ring) v = next();
  for (auto& v : ref) v = next() * 0.5f;
  ring[3] = std::nanf("");  // a NaN lane is never accepted
  for (float bound : {0.5f, 4.0f, 6.0f, 9.0f, 30.0f}) {
    const float* cand[runs];
    int lanes[runs], pass[runs];
    LanePartials out[runs];
    for (int r = 0; r < runs; ++r) {
      for (int j = 0; j < kMatchLanes; ++j) out[r].start[j] = 0.1f * j + r % 3;
      out[r].start[5] = r == 2 ? 20.0f : out[r].start[5];  // above some bounds from the start
      cand[r] = ring.data() + r;                           // runs overlapping in memory are fine
      lanes[r] = r == 4 ? 0 : (r % 3 == 1 ? 0x5b : 0xff);
      pass[r] = lanes[r];
    }
    const std::vector<LanePartials> starts(out, out + runs);
    measure(ref.data(), w, cand, stride, coeffs, runs, bound, out, pass);
    float bound_now = bound;
    for (int r = 0; r < runs; ++r) {
      for (int j = 0; j < kMatchLanes; ++j) {
        if (!(lanes[r] >> j & 1)) {
          EXPECT_FALSE(pass[r] >> j & 1) << "run " << r << " lane " << j;
          continue;
        }
        float d = -1.0f;
        const bool one =
            single(ref.data(), cand[r] + j, stride, coeffs, starts[r].start[j], bound_now, d);
        const bool batch = (pass[r] >> j & 1) && lane_accepted(out[r], j, bound_now);
        ASSERT_EQ(batch, one) << coeffs << " coefficients, bound " << bound << " run " << r
                              << " lane " << j;
        if (one) {
          EXPECT_EQ(out[r].part[2][j], d);
          bound_now = d;  // the bound falls as candidates are taken
        }
      }
    }
  }
}

}  // namespace cofil
