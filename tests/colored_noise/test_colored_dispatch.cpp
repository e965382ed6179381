// Which routine each stage runs for a call, and two behaviours at the edges: a
// match threshold above 2^20 acts as 2^20, and the caller's sigmas are never
// written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "colored_thr_routines.h"
#include "colored_wiener_routines.h"

namespace cofil {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Checks the order of precedence. Filled cells win over everything, then a prefilter that is not
// zero, NaN and negatives included (-0 counts as zero), then at n 8 the named transforms, where
// the 2-level one wins if both are set. A size without its own copy falls back to the general
// routine of its kind.
TEST(ColoredDispatch, FirstStageTable) {
  struct Row {
    float prefilter;
    bool cells_empty;
    int n;
    Bior15Fingerprints named;
    ColoredThrRoutine expected;
  };
  const Bior15Fingerprints none{false, false}, two{true, false}, three{false, true},
      both{true, true};
  const Row rows[] = {
      {0.0f, true, 8, none, cofil_thr_colored_noise_8},
      {0.0f, true, 8, two, cofil_thr_colored_noise_8_bior15_2level},
      {0.0f, true, 8, three, cofil_thr_colored_noise_8_bior15},
      {0.0f, true, 8, both, cofil_thr_colored_noise_8_bior15_2level},
      {-0.0f, true, 7, none, cofil_thr_colored_noise_7},
      {0.0f, true, 9, none, cofil_thr_colored_noise_9},
      {0.0f, true, 10, none, cofil_thr_colored_noise_10},
      {0.0f, true, 11, none, cofil_thr_colored_noise_11},
      {0.0f, true, 12, none, cofil_thr_colored_noise},
      {0.0f, true, 13, none, cofil_thr_colored_noise_13},
      {0.0f, true, 4, none, cofil_thr_colored_noise},
      {2.0f, true, 8, two, cofil_thr_colored_noise_thr2D},
      {kNaN, true, 11, none, cofil_thr_colored_noise_thr2D_11},
      {-1.0f, true, 12, none, cofil_thr_colored_noise_thr2D_12},
      {1.0f, true, 13, none, cofil_thr_colored_noise_thr2D_13},
      {0.0f, false, 8, two, cofil_thr_colored_noise_any1D_thr2D_8},
      {3.0f, false, 8, none, cofil_thr_colored_noise_any1D_thr2D_8},
      {0.0f, false, 11, none, cofil_thr_colored_noise_any1D_thr2D},
  };
  for (const Row& r : rows) {
    // Zeroed, then given only the two fields the table varies.
    ColoredThrParams p{};
    p.block_size = r.n;
    p.prefilter_factor = r.prefilter;
    EXPECT_EQ(select_thr_colored_noise(p, r.cells_empty, r.named), r.expected)
        << "n " << r.n << " prefilter " << r.prefilter << " cells empty " << r.cells_empty;
  }
}

// Cells come first here too: they win over dct at n 8. Sizes 8 and 11 have their own copies with
// cells, but n 9 does not and runs the general any1D routine, though it has a copy without cells.
TEST(ColoredDispatch, WienerStageTable) {
  struct Row {
    bool cells_empty;
    int n;
    bool dct;
    ColoredWienerRoutine expected;
  };
  const Row rows[] = {
      {true, 8, true, cofil_wiener_colored_noise_8_dct},
      {true, 8, false, cofil_wiener_colored_noise_8},
      {true, 9, false, cofil_wiener_colored_noise_9},
      {true, 10, false, cofil_wiener_colored_noise_10},
      {true, 11, false, cofil_wiener_colored_noise_11},
      {true, 7, false, cofil_wiener_colored_noise},
      {false, 8, true, cofil_wiener_colored_noise_any1D_8},
      {false, 11, false, cofil_wiener_colored_noise_any1D_11},
      {false, 9, false, cofil_wiener_colored_noise_any1D},
  };
  for (const Row& r : rows) {
    ColoredWienerParams p{};
    p.block_size = r.n;
    EXPECT_EQ(select_wiener_colored_noise(p, r.cells_empty, r.dct), r.expected)
        << "n " << r.n << " cells empty " << r.cells_empty;
  }
}

// A small image where most candidates are far: slots that no candidate filled
// must not join a group, whatever the threshold above 2^20.
struct SmallCase {
  // Declared before the vectors because members are initialised in declaration order and the
  // constructor sizes the vectors from these.
  int M = 12, N = 11, n = 3;
  std::vector<double> noisy;
  std::vector<float> basic, T, sigma;
  std::vector<double> window;
  SmallCase() : noisy(M * N), basic(M * N), T(n * n, 0.0f), sigma(n * n), window(n * n, 1.0) {
    // Fixed patterns, the same on every run: 7919 % 13 is 2, so noisy starts 0, 2/12, 4/12 and
    // takes 13 levels from 0 to 1.
    for (int q = 0; q < M * N; ++q) {
      noisy[q] = ((q * 7919) % 13) / 12.0;
      basic[q] = static_cast<float>(((q * 104729) % 11) / 10.0);
    }
    // The identity matrix (entries 0, 4 and 8 for n 3) is its own inverse, so T can be passed for
    // both block transforms.
    for (int k = 0; k < n; ++k) T[k * (n + 1)] = 1.0f;
    for (int k = 0; k < n * n; ++k) sigma[k] = 0.05f + 0.01f * k;
  }
  // Filled by position, so the values must follow the field order of ColoredThrParams. The zero
  // prefilter and null group tables ask for full spectra and the Haar pair.
  ColoredThrParams thr(float match_threshold, float* out) const {
    return {noisy.data(),    out, M,    N, n,        16,       2,       0.0f,    2.0f,
            match_threshold, 5,   1.0f, 0, T.data(), T.data(), nullptr, nullptr, sigma.data(),
            window.data(),   1,   2};
  }
  ColoredWienerParams wiener(float match_threshold, float* out) const {
    return {noisy.data(),
            basic.data(),
            out,
            M,
            N,
            n,
            16,
            2,
            0.5f,
            match_threshold,
            5,
            sigma.data(),
            T.data(),
            T.data(),
            nullptr,
            nullptr,
            window.data(),
            1,
            2};
  }
};

// Compares bytes: 0 and -0 differ, while NaNs of equal bits match. b must be at least as long as
// a.
bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ColoredLimits, MatchThresholdOverTwoToTheTwentyActsAsTwoToTheTwenty) {
  const SmallCase c;
  for (float above : {2097152.0f, std::numeric_limits<float>::infinity()}) {
    std::vector<float> capped(c.M * c.N), big(c.M * c.N);
    // The slots start at 2^20, so this is the largest threshold that an unfilled slot still fails
    // under a strict comparison.
    cofil_thr_colored_noise(c.thr(1048576.0f, capped.data()));
    cofil_thr_colored_noise(c.thr(above, big.data()));
    EXPECT_TRUE(same_bits(capped, big)) << "first stage, threshold " << above;
    cofil_wiener_colored_noise(c.wiener(1048576.0f, capped.data()));
    cofil_wiener_colored_noise(c.wiener(above, big.data()));
    EXPECT_TRUE(same_bits(capped, big)) << "Wiener stage, threshold " << above;
    // big now holds the Wiener output. Two images with the same NaNs would pass same_bits, so NaN
    // is ruled out separately.
    for (float v : big) EXPECT_FALSE(std::isnan(v));
  }
}

TEST(ColoredLimits, CallerSigmasStayAsGiven) {
  SmallCase c;
  c.sigma[4] = 0.0f;  // floored by the first stage
  // Copied before the call, as the engine receives a pointer to the data of c.sigma itself.
  const std::vector<float> before = c.sigma;
  std::vector<float> out(c.M * c.N);
  cofil_thr_colored_noise(c.thr(10.0f, out.data()));
  EXPECT_TRUE(same_bits(before, c.sigma));
  // A zero works as the single nearest to 1e-7.
  SmallCase floored;
  floored.sigma[4] = static_cast<float>(1e-7);
  std::vector<float> expected(c.M * c.N);
  cofil_thr_colored_noise(floored.thr(10.0f, expected.data()));
  EXPECT_TRUE(same_bits(expected, out));
}

}  // namespace
}  // namespace cofil
