// The engine against the plain version of the stages, bit for bit, on many
// small random cases: every routine of the four dispatchers, block sizes 1 to
// 9, radii 0 to 4, groups up to 70, all steps, predictive windows and periods,
// caller's matrices, prefilter lists, negative weights, and images made of few
// grey levels so that equal distances (ties) are common.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "color_routines.h"
#include "literal_engine.h"
#include "random_case_support.h"
#include "thr_routines.h"
#include "wiener_routines.h"

namespace cofil {
namespace {

using test_support::dct_matrix;
using test_support::first_difference;
using test_support::Random;

// Quantised noise, a checkerboard of few levels, a smooth image with noise,
// or values outside [0, 1].
std::vector<float> make_image(Random& rnd, int M, int N, int planes, int style) {
  // Samples are stored plane by plane and column by column: row i, column j of plane c sits at
  // c·M·N + j·M + i.
  std::vector<float> im(static_cast<size_t>(M) * N * planes);
  const int levels = rnd.between(2, 6), width = rnd.between(2, 6);
  for (int c = 0; c < planes; ++c)
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < M; ++i) {
        // Styles 0 and 1 give few distinct values, so many blocks are exactly equally far from a
        // reference. A checkerboard with 4 levels holds just 0, 0.25, 0.5 and 0.75.
        float v;
        if (style == 0)
          v = static_cast<float>(rnd.between(0, levels) / double(levels));
        else if (style == 1)
          v = static_cast<float>((((i / width) + (j / width)) % levels) / double(levels));
        else if (style == 2)
          v = static_cast<float>(0.5 + 0.3 * std::sin(i * 0.3 + c) * std::cos(j * 0.2) +
                                 0.25 * (rnd.uniform() - 0.5));
        else
          v = static_cast<float>(rnd.uniform() * 1.4 - 0.2);
        im[static_cast<size_t>(c) * M * N + i + static_cast<size_t>(j) * M] = v;
      }
  return im;
}

// The order matters: trials pick a stage by casting t % 4, and every stage from kColorThr on gets
// three planes.
enum Stage { kGrayThr, kGrayWiener, kColorThr, kColorWiener };

TEST(EngineMatchesLiteral, EveryRoutineToTheBit) {
  // The fixed seed makes a reported trial reproducible, but only by replaying the loop from the
  // start, because trials consume different numbers of draws.
  Random rnd(12345);
  const int trials = 1200;
  int mismatches = 0;
  for (int t = 0; t < trials; ++t) {
    // Taking stages in turn gives each of the four exactly 300 of the 1200 trials.
    const Stage stage = static_cast<Stage>(t % 4);
    const bool fixed8 = rnd.between(0, 3) == 0;
    const int n = fixed8 ? 8 : rnd.between(1, 9), nn = n * n;
    const int radius = rnd.between(0, 4), R = 2 * radius + 1;
    // The lower bound leaves at least max(radius, 1) block rows. With radius 4 and n = 8, M starts
    // at 8 + 3 = 11, which holds 11 - 8 + 1 = 4 of them.
    int M = n + rnd.between(std::max(radius, 1) - 1, 18);
    const int N = n + rnd.between(0, 22);
    if (M - n + 1 < radius) M += radius - (M - n + 1);
    const int step = rnd.between(1, 6);
    // Most sizes drawn here are not powers of two, so a full list often has to be cut down to a
    // smaller group.
    int N2 = rnd.between(1, std::min(nn, 70));
    // A quarter of the trials aim at a power of two, still capped by the block's coefficient
    // count: n = 3 with 16 drawn gives 9.
    if (rnd.between(0, 3) == 0) {
      const int powers[] = {1, 2, 4, 8, 16, 32, 64};
      N2 = std::min(nn, powers[rnd.between(0, 6)]);
    }
    const int predict = rnd.between(0, 3), period = rnd.between(1, 4);
    const bool group_matrices = rnd.between(0, 2) == 0;
    const int planes = stage >= kColorThr ? 3 : 1;
    const int style = rnd.between(0, 3);
    const std::vector<float> noisy = make_image(rnd, M, N, planes, style);
    // When the noisy image leaves [0, 1] (style 3), the basic one is smooth instead, so the two
    // differ in character as well as in noise.
    std::vector<float> basic = make_image(rnd, M, N, planes, style == 3 ? 2 : style);
    if (rnd.between(0, 1))
      for (auto& v : basic) v = std::min(1.f, std::max(0.f, v));

    std::vector<float> T, P;
    // Random T and P are neither orthonormal nor inverse to each other. Both sides must still
    // agree, so no shortcut that relies on such a property can pass unnoticed.
    if (rnd.between(0, 3) == 0) {
      T.resize(nn);
      P.resize(nn);
      for (auto& v : T) v = static_cast<float>(rnd.uniform() * 2 - 1);
      for (auto& v : P) v = static_cast<float>(rnd.uniform() * 2 - 1);
    } else {
      T = P = dct_matrix(n);
    }
    std::vector<float> weights(nn), window(nn);
    // About one weight in ten is shifted down by 1, to between -1 and 0.5, which brings in the
    // negative ones.
    for (auto& v : weights)
      v = static_cast<float>(rnd.uniform() * 1.5 + (rnd.between(0, 9) == 0 ? -1.0 : 0.0));
    for (auto& v : window) v = static_cast<float>(rnd.uniform() + 0.1);
    // Tables for group size K live in slot K - 1, so only slots 0, 1, 3, 7, 15, 31 and 63 are ever
    // filled and the rest stay null. Fm and Gm own the numbers that F and G point to, and must not
    // be resized once the pointers are taken.
    std::vector<std::vector<float>> Fm(64), Gm(64);
    std::vector<const float*> F(64, nullptr), G(64, nullptr);
    if (group_matrices) {
      for (int K = 1; K <= 64; K *= 2) {
        Fm[K - 1].resize(K * K);
        Gm[K - 1].resize(K * K);
        // Dividing by the root of K keeps a sum over K members at a similar size for small and
        // large groups.
        for (auto& v : Fm[K - 1]) v = static_cast<float>(rnd.uniform() * 2 - 1) / std::sqrt(K);
        for (auto& v : Gm[K - 1]) v = static_cast<float>(rnd.uniform() * 2 - 1) / std::sqrt(K);
        F[K - 1] = Fm[K - 1].data();
        G[K - 1] = Gm[K - 1].data();
      }
    }
    const float sigma = static_cast<float>(0.02 + 0.2 * rnd.uniform());
    const float threshold_factor = static_cast<float>(rnd.uniform() * 3);
    // The threshold grows with the number of coefficients in a block, and the product of two draws
    // favours small values. For n = 8 it runs from 0.128 to about 25.7.
    float match = static_cast<float>(nn * (0.002 + 0.4 * rnd.uniform() * rnd.uniform()));
    // No distance of zero or more is strictly below 0, so this covers references that find no
    // partner.
    if (rnd.between(0, 9) == 0) match = 0;
    const int sparse = rnd.between(0, 3) == 0 ? 0 : rnd.between(0, nn * 2);
    double channel_sigmas[3] = {0.5 + rnd.uniform(), 0.5 + rnd.uniform(), 0.5 + rnd.uniform()};

    literal::Common c{M,
                      N,
                      n,
                      N2,
                      step,
                      R,
                      predict,
                      period,
                      match,
                      T.data(),
                      P.data(),
                      group_matrices ? F.data() : nullptr,
                      group_matrices ? G.data() : nullptr,
                      window.data(),
                      literal::MATRIX};
    // An n of 8 drawn by chance, or one combined with group matrices, stays on MATRIX, so size 8
    // is tried with both the fixed transforms and the caller's matrices.
    if (fixed8 && !group_matrices)
      c.kind = (stage == kGrayThr || stage == kColorThr) ? literal::BIOR : literal::DCT;
    const size_t plane = static_cast<size_t>(M) * N;
    std::vector<float> expected(plane * planes), got(plane * planes);

    if (stage == kGrayThr || stage == kColorThr) {
      std::vector<const float*> in;
      std::vector<float*> out;
      std::vector<float> thresholds;
      // The product is rounded to single before the channel factor is applied in double and
      // rounded again. Another order could change the last bit, which this comparison would
      // report.
      const float t0 = threshold_factor * sigma;
      for (int ch = 0; ch < planes; ++ch) {
        in.push_back(noisy.data() + ch * plane);
        out.push_back(expected.data() + ch * plane);
        thresholds.push_back(
            stage == kGrayThr ? t0 : static_cast<float>(double(t0) * channel_sigmas[ch]));
      }
      // The factor can be negative, down to -0.3, and 0 means no prefilter. The last draw happens
      // only for the grey thresholding stage, because the conditions before it cut the evaluation
      // short.
      const float prefilter = (stage == kGrayThr && n <= 15 && rnd.between(0, 2) == 0)
                                  ? static_cast<float>(rnd.uniform() * 3 - 0.3)
                                  : 0.0f;
      literal::Thr lit(c, planes, in, out, thresholds, weights.data(), sparse);
      if (prefilter != 0.0f) {
        lit.pre = true;
        lit.tpre = prefilter * sigma;
        // Both copies of the kind must change: lit works from its own, while c.kind later selects
        // the engine's routine and appears in the failure message.
        c.kind = lit.c.kind = literal::MATRIX;  // the prefilter routines use the matrices
      }
      literal::scan(c, lit);
      lit.finish();
      if (stage == kGrayThr) {
        // The fields are filled by position, so swapping two of the same type still compiles. The
        // engine receives the factors and sigma separately, where the literal version was handed
        // finished products.
        ThrParams p{noisy.data(),
                    got.data(),
                    M,
                    N,
                    n,
                    N2,
                    step,
                    prefilter,
                    threshold_factor,
                    sigma,
                    match,
                    R,
                    predict,
                    period,
                    sparse,
                    T.data(),
                    P.data(),
                    F.data(),
                    G.data(),
                    window.data(),
                    weights.data()};
        // The flags must describe the same case as c: the first says that no group matrices are
        // used, the second that the fixed 8 x 8 transform is.
        cofil_HT(p, !group_matrices, c.kind == literal::BIOR);
      } else {
        ColorThrParams p{noisy.data(),     got.data(), M,        N,
                         channel_sigmas,   n,          N2,       step,
                         threshold_factor, sigma,      match,    R,
                         predict,          period,     sparse,   T.data(),
                         P.data(),         F.data(),   G.data(), window.data(),
                         weights.data()};
        cofil_HT_color(p, !group_matrices, c.kind == literal::BIOR);
      }
    } else {
      std::vector<const float*> in_noisy, in_basic;
      std::vector<float*> out;
      std::vector<float> variances;
      const float s2 = sigma * sigma;
      for (int ch = 0; ch < planes; ++ch) {
        in_noisy.push_back(noisy.data() + ch * plane);
        in_basic.push_back(basic.data() + ch * plane);
        out.push_back(expected.data() + ch * plane);
        // The grouping is deliberate to the bit: s2 times the factor, times the factor again, all
        // in double with one final rounding. Squaring the factor first could round differently.
        variances.push_back(
            stage == kGrayWiener
                ? s2
                : static_cast<float>((double(s2) * channel_sigmas[ch]) * channel_sigmas[ch]));
      }
      literal::Wie lit(c, planes, in_noisy, in_basic, out, variances, stage == kColorWiener);
      literal::scan(c, lit);
      lit.finish();
      if (stage == kGrayWiener) {
        WienerParams p{noisy.data(), basic.data(), got.data(), M,        N,        n,
                       N2,           step,         sigma,      match,    R,        predict,
                       period,       T.data(),     P.data(),   F.data(), G.data(), window.data()};
        cofil_WIE(p, !group_matrices, c.kind == literal::DCT);
      } else {
        ColorWienerParams p{noisy.data(),
                            basic.data(),
                            got.data(),
                            M,
                            N,
                            channel_sigmas,
                            n,
                            N2,
                            step,
                            sigma,
                            match,
                            R,
                            predict,
                            period,
                            T.data(),
                            P.data(),
                            F.data(),
                            G.data(),
                            window.data()};
        cofil_WIE_color(p, !group_matrices, c.kind == literal::DCT);
      }
    }
    const size_t at = first_difference(expected, got);
    // An index equal to the size means no difference. Every mismatch is counted, but only the
    // first ten are printed; the eleventh still raises the total checked after the loop.
    if (at != expected.size() && ++mismatches <= 10) {
      ADD_FAILURE() << "trial " << t << " stage " << stage << " kind " << c.kind << " " << M << "x"
                    << N << " n " << n << " ring " << R << " N2 " << N2 << " step " << step
                    << " predict " << predict << " period " << period << ": pixel " << at
                    << " literal " << expected[at] << " engine " << got[at];
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << trials << " trials";
}

}  // namespace
}  // namespace cofil
