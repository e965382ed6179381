// The coloured-noise routines against the plain version of the stages, bit
// for bit, on many small random cases: every routine of both stages, block
// sizes 1 to 13, radii 0 to 3, groups up to 70, adaptive steps, predictive
// windows, prefilter lists (zero, negative and NaN thresholds), caller's group
// matrices, floored and zero sigmas, and images of few grey levels so that
// equal distances are common.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "colored_thr_routines.h"
#include "colored_wiener_routines.h"
#include "literal_colored.h"
#include "random_case_support.h"

namespace cofil {
namespace {

using literal_colored::BlockKind;

using test_support::first_difference;
using test_support::Random;

// A case with all its arrays; the plain version's Case points into it.
struct Fixture {
  // Points into the vectors below, so the c of a copied Fixture would still read the arrays of the
  // first. make_fixture fills one in place.
  literal_colored::Case c{};
  std::vector<double> noisy, kaiser;
  std::vector<float> basic, T, P, cs;
  std::vector<std::vector<float>> fwd_m, inv_m;
  std::vector<const float*> fwd_t, inv_t;
};

// Draws the sizes, settings and arrays of one case from rnd. The number and order of draws fix the
// later cases of a seed, so an added draw shifts all that follow. The 8 x 8 kinds need the caller
// to pass n 8.
void make_fixture(Random& rnd, Fixture& f, int n, BlockKind kind, bool cells, bool wiener) {
  auto& c = f.c;
  c.n = n;
  c.kind = kind;
  const int G = rnd.between(0, 3);
  c.R = 2 * G + 1;
  // Leaves at least max(G, 1) block rows, since the scan computes rows 0 to G - 1 before its first
  // reference. With n 5 and G 3, M is at least 7, giving 3 rows.
  c.M = n + std::max(G, 1) - 1 + rnd.between(0, 12);
  c.N = n + rnd.between(0, 14);
  // 70 goes past the cap of 64 on the group size, and 1 leaves room for the reference alone.
  c.N2 = rnd.pick({1, 2, 3, 5, 8, 16, 33, 70});
  // A step of n + 1 can leave pixels that no block covers.
  c.step = rnd.between(1, n + 1);
  c.g = rnd.between(0, 3);
  c.period = rnd.pick({1, 2, 3, 5});
  const int A = n * n;
  // 0 accepts no candidate, as a distance must be below it, so groups hold the reference alone;
  // 2^20 equals the starting value of the slots.
  c.mt = rnd.pick({0.0f, 0.05f * A, 0.3f * A, 2.0f * A, 1048576.0f});
  const int levels = rnd.between(1, 5);
  const bool continuous = rnd.between(0, 2) == 0;
  f.noisy.resize(static_cast<size_t>(c.M) * c.N);
  f.basic.resize(f.noisy.size());
  for (size_t q = 0; q < f.noisy.size(); ++q) {
    // Doubles that singles do not hold exactly, and some beyond [0, 1].
    f.noisy[q] = continuous ? rnd.uniform() * 1.4 - 0.2 : rnd.between(0, levels) / 3.0;
    f.basic[q] = static_cast<float>(rnd.between(0, levels) / double(levels + 1));
  }
  f.T.resize(A);
  f.P.resize(A);
  // T and P need not be inverses of each other: the test compares the arithmetic of two versions,
  // not the quality of the estimate.
  for (int k = 0; k < A; ++k) {
    f.T[k] = static_cast<float>(rnd.uniform() - 0.5);
    f.P[k] = static_cast<float>(rnd.uniform() - 0.5);
  }
  f.cs.resize(A);
  f.kaiser.resize(A);
  for (int k = 0; k < A; ++k) {
    f.cs[k] = static_cast<float>(0.02 + 0.5 * rnd.uniform());
    f.kaiser[k] = 0.1 + rnd.uniform();
  }
  // Only the first stage floors its sigmas. The Wiener gain divides by s² + b², which could be 0 /
  // 0 at a zero sigma.
  if (!wiener && rnd.between(0, 3) == 0) {
    f.cs[rnd.between(0, A - 1)] = rnd.pick({0.0f, -3.0f, 5e-8f, static_cast<float>(1e-7)});
  }
  c.tf = static_cast<float>(rnd.pick({0.0, 0.5, 1.5, 2.7}));
  c.sct = rnd.pick({0, 1, 4, 20, 1000});
  c.cut = static_cast<float>(rnd.pick({0.0, 0.5, 1.0, -1.0}));
  if (cells) {
    // Group sizes are powers of two up to 64, so seven matrices each way are enough.
    for (int K = 1; K <= 64; K *= 2) {
      std::vector<float> F(K * K), I(K * K);
      for (auto& v : F) v = static_cast<float>(rnd.uniform() - 0.5);
      for (auto& v : I) v = static_cast<float>(rnd.uniform() - 0.5);
      f.fwd_m.push_back(F);
      f.inv_m.push_back(I);
    }
    // Indexed by K - 1, so entries 0, 1, 3, 7, 15, 31 and 63 get a matrix and the others stay
    // null.
    f.fwd_t.assign(64, nullptr);
    f.inv_t.assign(64, nullptr);
    for (int K = 1, e = 0; K <= 64; K *= 2, ++e) {
      f.fwd_t[K - 1] = f.fwd_m[e].data();
      f.inv_t[K - 1] = f.inv_m[e].data();
    }
  }
  // Identity transforms on images of quarter steps with sigmas and factors of
  // powers of two: coefficients fall exactly on the thresholds and cuts.
  if (kind == literal_colored::MATRIX && rnd.between(0, 3) == 0) {
    for (int k = 0; k < A; ++k) f.T[k] = f.P[k] = (k % (n + 1) == 0) ? 1.0f : 0.0f;
    for (size_t q = 0; q < f.noisy.size(); ++q) f.noisy[q] = rnd.between(0, 4) / 4.0;
    for (int k = 0; k < A; ++k) f.cs[k] = rnd.pick({0.25f, 0.5f});
    // 0.5 * n puts the threshold on the means, (tf / n) * fs[0], at exactly half of fs[0]: 0.125
    // or 0.25.
    c.tf = rnd.pick({1.0f, 2.0f, 0.5f * n});
    c.cut = rnd.pick({1.0f, 0.5f});
  }
  // Set last, once no vector will be resized and move its data.
  c.T = f.T.data();
  c.P = f.P.data();
  c.F = cells ? f.fwd_t.data() : nullptr;
  c.Gi = cells ? f.inv_t.data() : nullptr;
  c.cs = f.cs.data();
  c.kaiser = f.kaiser.data();
  c.noisy = f.noisy.data();
  c.basic = f.basic.data();
}

// Passes the prefilter as factor and scale, where the plain version takes their product in c.pre.
ColoredThrParams thr_params(const Fixture& f, float prefilter_factor, float prefilter_scale,
                            float* out) {
  const auto& c = f.c;
  return {f.noisy.data(),
          out,
          c.M,
          c.N,
          c.n,
          c.N2,
          c.step,
          prefilter_factor,
          c.tf,
          c.mt,
          c.R,
          prefilter_scale,
          c.sct,
          f.T.data(),
          f.P.data(),
          c.F,
          c.Gi,
          f.cs.data(),
          f.kaiser.data(),
          c.g,
          c.period};
}

ColoredWienerParams wiener_params(const Fixture& f, float* out) {
  const auto& c = f.c;
  return {f.noisy.data(),
          f.basic.data(),
          out,
          c.M,
          c.N,
          c.n,
          c.N2,
          c.step,
          c.cut,
          c.mt,
          c.R,
          f.cs.data(),
          f.T.data(),
          f.P.data(),
          c.F,
          c.Gi,
          f.kaiser.data(),
          c.g,
          c.period};
}

struct Named {
  const char* name;
  void (*thr)(const ColoredThrParams&);
};

// Each trial picks a family of routines, runs the plain version once and holds the routines that
// can serve the case to its result: the general one and any copy made for the drawn n, or the one
// fixed 8 x 8 routine of the drawn kind.
TEST(ColoredMatchesLiteral, FirstStageEveryRoutine) {
  Random rnd(2027);
  for (int trial = 0; trial < 900; ++trial) {
    const int family = rnd.between(0, 3);  // full spectra, fixed 8 x 8, lists, cells
    int n = family == 1 ? 8 : rnd.pick({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13});
    // Four trials in five redraw a large n; family 1 keeps its 8.
    if (trial % 5 && n > 9) n = rnd.between(1, 9);  // keep most cases quick
    const BlockKind kind =
        family == 1 ? (rnd.between(0, 1) ? literal_colored::BIOR2 : literal_colored::BIOR3)
                    : literal_colored::MATRIX;
    Fixture f;
    make_fixture(rnd, f, n, kind, family == 3, false);
    float factor = 0.0f, scale = 1.0f;
    if (family >= 2) {
      factor = rnd.pick({0.0f, 0.5f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()});
      // The dispatch table sends a zero factor without cells to the full-spectrum routines, so the
      // lists family takes 1 instead. The cells family keeps its zero.
      if (family == 2 && factor == 0.0f) factor = 1.0f;
      scale = rnd.pick({1.0f, 0.3f});
    }
    // The cells family compares through lists even at factor 0, where they hold the non-zero
    // coefficients.
    f.c.lists = family >= 2;
    f.c.pre = factor * scale;
    const std::vector<float> expected = literal_colored::threshold_stage(f.c);

    std::vector<Named> routines;
    if (family == 0) {
      routines.push_back({"general", cofil_thr_colored_noise});
      const Named copies[] = {
          {"7", cofil_thr_colored_noise_7},   {"8", cofil_thr_colored_noise_8},
          {"9", cofil_thr_colored_noise_9},   {"10", cofil_thr_colored_noise_10},
          {"11", cofil_thr_colored_noise_11}, {"13", cofil_thr_colored_noise_13}};
      // The names of the copies are their block sizes, and stoi must be able to read them.
      for (const Named& r : copies)
        if (std::stoi(r.name) == n) routines.push_back(r);
    } else if (family == 1) {
      routines.push_back(kind == literal_colored::BIOR2
                             ? Named{"8_bior15_2level", cofil_thr_colored_noise_8_bior15_2level}
                             : Named{"8_bior15", cofil_thr_colored_noise_8_bior15});
    } else if (family == 2) {
      routines.push_back({"thr2D", cofil_thr_colored_noise_thr2D});
      const Named copies[] = {{"11", cofil_thr_colored_noise_thr2D_11},
                              {"12", cofil_thr_colored_noise_thr2D_12},
                              {"13", cofil_thr_colored_noise_thr2D_13}};
      for (const Named& r : copies)
        if (std::stoi(r.name) == n) routines.push_back(r);
    } else {
      routines.push_back({"any1D_thr2D", cofil_thr_colored_noise_any1D_thr2D});
      if (n == 8) routines.push_back({"any1D_thr2D_8", cofil_thr_colored_noise_any1D_thr2D_8});
    }
    for (const Named& r : routines) {
      // No estimate built from values clipped to [0, 1] is -7, so a pixel left unwritten shows up.
      std::vector<float> got(expected.size(), -7.0f);
      r.thr(thr_params(f, factor, scale, got.data()));
      // Equals the size when nothing differs. The message indexes both images at this place, but
      // gtest builds it only on failure.
      const size_t at = first_difference(expected, got);
      ASSERT_EQ(at, got.size()) << "trial " << trial << " routine " << r.name << " n " << n
                                << " pixel " << at << ": " << expected[at] << " vs " << got[at];
    }
  }
}

// Works as the first-stage test does, without prefilter lists. The last argument to make_fixture
// keeps every sigma above zero.
TEST(ColoredMatchesLiteral, WienerStageEveryRoutine) {
  Random rnd(4093);
  for (int trial = 0; trial < 700; ++trial) {
    const int family = rnd.between(0, 2);  // matrices, fixed DCT, cells
    int n = family == 1 ? 8 : rnd.pick({1, 2, 3, 4, 6, 8, 9, 10, 11});
    if (trial % 5 && n > 9) n = rnd.between(1, 9);
    Fixture f;
    make_fixture(rnd, f, n, family == 1 ? literal_colored::DCT : literal_colored::MATRIX,
                 family == 2, true);
    const std::vector<float> expected = literal_colored::wiener_stage(f.c);

    std::vector<std::pair<std::string, void (*)(const ColoredWienerParams&)>> routines;
    if (family == 0) {
      routines.push_back({"general", cofil_wiener_colored_noise});
      if (n == 8) routines.push_back({"8", cofil_wiener_colored_noise_8});
      if (n == 9) routines.push_back({"9", cofil_wiener_colored_noise_9});
      if (n == 10) routines.push_back({"10", cofil_wiener_colored_noise_10});
      if (n == 11) routines.push_back({"11", cofil_wiener_colored_noise_11});
    } else if (family == 1) {
      routines.push_back({"8_dct", cofil_wiener_colored_noise_8_dct});
    } else {
      routines.push_back({"any1D", cofil_wiener_colored_noise_any1D});
      if (n == 8) routines.push_back({"any1D_8", cofil_wiener_colored_noise_any1D_8});
      if (n == 11) routines.push_back({"any1D_11", cofil_wiener_colored_noise_any1D_11});
    }
    for (const auto& r : routines) {
      std::vector<float> got(expected.size(), -7.0f);
      r.second(wiener_params(f, got.data()));
      const size_t at = first_difference(expected, got);
      ASSERT_EQ(at, got.size()) << "trial " << trial << " routine " << r.first << " n " << n
                                << " pixel " << at << ": " << expected[at] << " vs " << got[at];
    }
  }
}

// A predict_radius or step near the int range gives what any radius or step
// reaching past the image gives: the window bounds and the candidate room must
// not wrap.
TEST(ColoredMatchesLiteral, WindowsNearTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Row {
    bool huge_radius;  // else a huge step
    int huge;
  };
  const Row rows[] = {{true, 2000000000}, {true, kMax}, {false, kMax}};
  Random rnd(77);
  // trial % 3 picks the row and trial % 2 the stage, so 30 trials run each of the 6 pairings 5
  // times.
  for (int trial = 0; trial < 30; ++trial) {
    const Row& row = rows[trial % 3];
    Fixture f;
    make_fixture(rnd, f, rnd.between(1, 5), literal_colored::MATRIX, false, trial % 2 == 1);
    auto& c = f.c;
    // A period of 1 would search every reference in full and never reach the predictive windows.
    c.period = rnd.pick({2, 3});
    // Larger than every row, column and slot index, so it already reaches past the image, yet
    // small enough that the plain version's sums do not overflow int.
    const int wide = c.M + c.N + c.R + c.n;
    (row.huge_radius ? c.g : c.step) = wide;
    const bool wiener = trial % 2 == 1;
    // Computed while c holds the wide value; the huge one goes in afterwards, for the engine
    // alone.
    const std::vector<float> expected =
        wiener ? literal_colored::wiener_stage(c) : literal_colored::threshold_stage(c);
    (row.huge_radius ? c.g : c.step) = row.huge;
    std::vector<float> got(expected.size(), -7.0f);
    if (wiener)
      cofil_wiener_colored_noise(wiener_params(f, got.data()));
    else
      cofil_thr_colored_noise(thr_params(f, 0.0f, 1.0f, got.data()));
    const size_t at = first_difference(expected, got);
    ASSERT_EQ(at, got.size()) << "trial " << trial << " pixel " << at;
  }
}

}  // namespace
}  // namespace cofil
