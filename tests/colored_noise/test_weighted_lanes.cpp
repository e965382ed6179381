// Weighted distances measured in lanes decide like weighted_block_distance one
// candidate at a time, with weights of either sign (a sum may fall, so a start
// above the bound must reject on its own).
#include <gtest/gtest.h>

#include <vector>

#include "engine/block_distance.h"
#include "engine/weighted_distance.h"
#include "lane_checks.h"

namespace cofil {
namespace {

TEST(WeightedLanes, DecideLikeSingleCandidates) {
  for (int coeffs : {64, 25, 3})
    for (bool falling : {false, true}) {
      // Mostly positive weights, or sums that fall from their start.
      std::vector<float> w(coeffs);
      for (int k = 0; k < coeffs; ++k)
        w[k] = falling ? (k % 2 ? -1.0f : 0.25f) : (k % 5 == 3 ? -0.75f : 0.5f + 0.125f * (k % 4));
      auto single = [&w](const float* ref, const float* cand, size_t stride, int n, float d,
                         float bound, float& out) {
        return weighted_block_distance(ref, cand, stride, n, w.data(), d, bound, out);
      };
      check_lanes_against(lane_distances<false, true>, single, w.data(), coeffs);
#if defined(COFIL_HAVE_AVX_VARIANT)
      if (avx2_forms()) check_lanes_against(lane_distances<true, true>, single, w.data(), coeffs);
#endif
    }
}

}  // namespace
}  // namespace cofil
