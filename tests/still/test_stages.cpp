// Stage arithmetic that the end-to-end tests cannot pin down: the subnormal
// Wiener seed, the sparse lists and their distance, and the identity of a
// hard-thresholding pass that keeps every coefficient.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/block_distance.h"
#include "engine/block_transforms.h"
#include "engine/group_transforms.h"
#include "engine/sparse_list.h"
#include "engine/wiener_stage.h"
#include "lane_checks.h"
#include "thr_routines.h"

namespace cofil {
namespace {

uint32_t float_bits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

TEST(WienerSeed, IsTheSubnormalSingle) {
  uint32_t bits;
  std::memcpy(&bits, &kWienerEnergySeed, sizeof bits);
  EXPECT_EQ(bits, 0x006CE3EEu);
  EXPECT_EQ(std::fpclassify(kWienerEnergySeed), FP_SUBNORMAL);
  // Not flushed by the arithmetic the energy start uses.
  volatile float rows = 5.0f;
  EXPECT_GT(rows * 0.0f + kWienerEnergySeed * 1.0f, 0.0f);
}

// The seed is scaled by ring_rows² · coefficients, which passes the int range
// from ring_rows · n = 46341 (radius 2896 with 8 x 8 blocks) and reaches
// (2^32 - 1)² at the gateways' limits: counted exactly, rounded once.
TEST(WienerSeed, CountOfRingPositionsAndCoefficientsIsExactPastTheIntRange) {
  struct Case {
    long long ring_rows;
    int coeffs;
    float count;
  };
  const std::vector<Case> cases = {
      {1, 1, 1.0f},                   // radius 0, 1 x 1 blocks
      {3, 64, 576.0f},                // radius 1
      {5791, 64, 2146283520.0f},      // radius 2895: 2146283584, the last within an int
      {5793, 64, 2147766272.0f},      // radius 2896: 2147766336, past it
      {(1LL << 31) + 1, 1, 0x1p62f},  // radius 2^30
      {(1LL << 32) - 1, 1, 0x1p64f},  // radius INT_MAX, an image of INT_MAX x 1
      {286331153, 225, 0x1p64f},      // 15 x 15 blocks: ring_rows · 15 = 2^32 - 1
  };
  for (const Case& c : cases)
    EXPECT_EQ(float_bits(ring_coefficient_count(c.ring_rows, c.coeffs)), float_bits(c.count))
        << c.ring_rows << " rows, " << c.coeffs << " coefficients";
}

TEST(SparseList, ListsStrictlyAboveThresholdInAscendingOrder) {
  struct Case {
    std::vector<float> spectrum;
    float t;
    std::vector<int> listed;
  };
  const float nan = std::nanf("");
  const std::vector<Case> cases = {
      {{0.5f, -2.0f, 1.0f, -1.0f, 3.0f}, 1.0f, {1, 4}},  // +-t itself is not listed
      {{0.0f, nan, -0.1f, 0.2f}, -1.0f, {0, 2, 3}},      // negative t lists all but NaN
      {{5.0f, -5.0f}, nan, {}},                          // NaN threshold lists nothing
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> list(c.spectrum.size() + 1, 0xff);
    build_sparse_list(c.spectrum.data(), static_cast<int>(c.spectrum.size()), c.t, list.data());
    ASSERT_EQ(list[0], c.listed.size());
    for (size_t i = 0; i < c.listed.size(); ++i) EXPECT_EQ(list[1 + i], c.listed[i]);
  }
}

TEST(SparseList, DistanceMergesListsWithOneBoundTest) {
  // Reference lists 0, 2, 5; candidate lists 2, 3.
  const float Sr[6] = {1.0f, 9.0f, 2.0f, 9.0f, 9.0f, 3.0f};
  const float Sp[6] = {9.0f, 9.0f, 0.5f, 4.0f, 9.0f, 9.0f};
  const uint8_t Lr[] = {3, 0, 2, 5};
  const uint8_t Lp[] = {2, 2, 3};
  struct Case {
    float mean_term, bound;
    bool accepted;
    float distance;
  };
  // merge: 1² (0 only in r) + 1.5² (2 in both) + 4² (3 only in p) = 19.25, tail 3² = 9
  const std::vector<Case> cases = {
      {0.0f, 100.0f, true, 28.25f}, {0.5f, 100.0f, true, 28.75f},
      {0.0f, 28.25f, false, 0.0f},  // equal to the bound: rejected
      {0.0f, 19.0f, false, 0.0f},   // over the bound after the merge: tail skipped
      {50.0f, 40.0f, false, 0.0f},  // the mean term alone is over the bound
  };
  for (const auto& c : cases) {
    float d = -1.0f;
    EXPECT_EQ(list_distance(Sr, 1, Lr, Sp, 1, Lp, c.mean_term, c.bound, d), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(d, c.distance);
    }
  }
}

// Blocks are row-major, the caller's matrices column-major: the spectrum is
// T·B·Tᵀ and the block of a spectrum Pᵀ·S·P, for the runtime and the fixed size.
template <class Transform>
void check_orientation(int n) {
  std::vector<float> T(n * n), P(n * n), B(n * n), S(n * n), Y(n * n);
  for (int i = 0; i < n * n; ++i) {
    T[i] = 0.1f * ((i * 7) % 11) - 0.3f;  // column-major, not symmetric
    P[i] = 0.05f * ((i * 5) % 13) - 0.2f;
    B[i] = 0.01f * i;  // row-major
  }
  auto t = [&](int r, int c) { return double(T[r + c * n]); };
  auto p = [&](int r, int c) { return double(P[r + c * n]); };
  auto b = [&](int r, int c) { return double(B[r * n + c]); };
  Transform tx(n, T.data(), P.data());
  tx.forward(B.data(), S.data());
  tx.inverse(B.data(), Y.data());
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      double s = 0, y = 0;
      for (int a = 0; a < n; ++a)
        for (int k = 0; k < n; ++k) {
          s += t(r, a) * b(a, k) * t(c, k);  // (T B Tᵀ)(r, c)
          y += p(a, r) * b(a, k) * p(k, c);  // (Pᵀ B P)(r, c)
        }
      EXPECT_NEAR(S[r * n + c], s, 1e-5) << n << ": " << r << ", " << c;
      EXPECT_NEAR(Y[r * n + c], y, 1e-5) << n << ": " << r << ", " << c;
    }
  }
  // The column-by-column block carries the very bits of the row-major one.
  std::vector<float> Yt(n * n);
  tx.inverse_columns(B.data(), Yt.data());
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      EXPECT_EQ(float_bits(Yt[c * n + r]), float_bits(Y[r * n + c])) << n << ": " << r << ", " << c;
}

TEST(MatrixBlockTransform, SpectrumIsTBTtAndBlockIsPtSP) {
  check_orientation<MatrixBlockTransform>(3);
  check_orientation<MatrixBlockTransform>(8);
  check_orientation<MatrixBlockTransform8>(8);
}

// The caller's group matrices on lanes of vectors side by side give each
// vector's own transform, to the bit.
TEST(MatrixAlongGroup, LanesMatchOneVectorAtATime) {
  const int K = 4, lanes = 11;
  std::vector<float> F(K * K), G(K * K), rows(K * lanes), fwd(K * lanes), inv(K * lanes);
  for (int i = 0; i < K * K; ++i) {
    F[i] = 0.37f * ((i * 5) % 7) - 1.1f;
    G[i] = 0.29f * ((i * 3) % 11) - 1.3f;
  }
  for (int i = 0; i < K * lanes; ++i) rows[i] = 0.013f * ((i * 17) % 29) - 0.19f;
  std::vector<const float*> fwd_tables(K, nullptr), inv_tables(K, nullptr);
  fwd_tables[K - 1] = F.data();
  inv_tables[K - 1] = G.data();
  const MatrixAlongGroup along{fwd_tables.data(), inv_tables.data()};
  along.forward_lanes(rows.data(), fwd.data(), K, lanes);
  along.inverse_lanes(rows.data(), inv.data(), K, lanes);
  for (int j = 0; j < lanes; ++j) {
    float v[K], w[K], f[K], g[K];
    for (int t = 0; t < K; ++t) v[t] = w[t] = rows[t * lanes + j];
    along.forward(v, f, K);
    along.inverse(w, g, K);
    for (int t = 0; t < K; ++t) {
      EXPECT_EQ(float_bits(fwd[t * lanes + j]), float_bits(f[t])) << "lane " << j << ", " << t;
      EXPECT_EQ(float_bits(inv[t * lanes + j]), float_bits(g[t])) << "lane " << j << ", " << t;
    }
  }
}

TEST(BlockDistance, LanesDecideLikeSingleCandidates) {
  for (int coeffs : {64, 25, 3}) {
    check_lanes_against(lane_distances<false, false>, three_part_distance, nullptr, coeffs);
#if defined(COFIL_HAVE_AVX_VARIANT)
    if (avx2_forms())
      check_lanes_against(lane_distances<true, false>, three_part_distance, nullptr, coeffs);
#endif
  }
}

// With threshold_factor 0 nothing is zeroed, and with an orthonormal transform
// and P = T every block comes back as itself: the estimate is the image.
TEST(HardThresholdRoutine, KeepingEveryCoefficientReproducesTheImage) {
  const int M = 20, N = 17, n = 4;
  std::vector<float> image(M * N);
  for (int i = 0; i < M * N; ++i) image[i] = 0.5f + 0.4f * std::sin(0.37f * i);
  std::vector<float> T(n * n);  // orthonormal DCT-II, column-major
  for (int k = 0; k < n; ++k)
    for (int x = 0; x < n; ++x)
      T[k + x * n] = static_cast<float>((k == 0 ? std::sqrt(1.0 / n) : std::sqrt(2.0 / n)) *
                                        std::cos((2 * x + 1) * k * M_PI / (2 * n)));
  const std::vector<float> ones(n * n, 1.0f);
  std::vector<float> estimate(M * N, -1.0f);
  ThrParams p{image.data(), estimate.data(), M,          N, n, 8, 2,        0.0f,     0.0f,
              0.1f,         10.0f,           5,          2, 3, 0, T.data(), T.data(), nullptr,
              nullptr,      ones.data(),     ones.data()};
  cofil_HT(p, true, false);
  for (int i = 0; i < M * N; ++i) EXPECT_NEAR(estimate[i], image[i], 2e-6f) << i;
}

}  // namespace
}  // namespace cofil
