// The two group filters against plain step-by-step versions of them, bit for bit, on random
// groups: the first stage's in its row-major block notation (Q = B.T^T, then T.Q; P^T.S, then
// .P), the second stage's in the column-major one ((T.B).T^T; P^T.(S.P)).
#include <gtest/gtest.h>

#include <vector>

#include "avi_test_support.h"
#include "group_filters.h"
#include "video_matrix_transform.h"

namespace cofil::avi_video {
namespace {

struct Case {
  int N1, W, H, G;
  std::vector<float> T, P, coeff_weights;
  std::vector<double> kaiser;
  std::vector<Member> members;
  std::vector<std::vector<int16_t>> noisy, basic;  // per slot, 3 samples per pixel
};

Case random_case(avi_test::Lcg& rng, int N1, int G) {
  Case c{N1, N1 + 5, N1 + 4, G, {}, {}, {}, {}, {}, {}, {}};
  const auto unit = [&rng] { return static_cast<float>(rng.next() % 20001) / 10000.0f - 1.0f; };
  for (int i = 0; i < N1 * N1; ++i) {
    c.T.push_back(unit());
    c.P.push_back(unit());
    c.coeff_weights.push_back(0.5f + static_cast<float>(rng.next() % 100) / 100.0f);
    c.kaiser.push_back(0.25 + (rng.next() % 1000) / 1000.0);
  }
  for (int s = 0; s < 2; ++s) {
    std::vector<int16_t> a, b;
    for (int i = 0; i < 3 * c.W * c.H; ++i) {
      a.push_back(static_cast<int16_t>(static_cast<int>(rng.next() % 400) - 180));
      b.push_back(static_cast<int16_t>(static_cast<int>(rng.next() % 400) - 180));
    }
    c.noisy.push_back(a);
    c.basic.push_back(b);
  }
  for (int k = 0; k < G; ++k)
    c.members.push_back({static_cast<int>(rng.next() % 2), static_cast<int>(rng.next() % 6),
                         static_cast<int>(rng.next() % 5)});
  return c;
}

template <int Rings>
FrameWindow<Rings> window_of(const Case& c) {
  FrameWindow<Rings> win(FrameGeometry{c.W, c.H, 3 * c.W, 3 * c.W * c.H}, 2);
  for (int s = 0; s < 2; ++s) {
    std::copy(c.noisy[static_cast<size_t>(s)].begin(), c.noisy[static_cast<size_t>(s)].end(),
              win.colour(0, s));
    if (Rings == 2)
      std::copy(c.basic[static_cast<size_t>(s)].begin(), c.basic[static_cast<size_t>(s)].end(),
                win.colour(Rings - 1, s));
  }
  return win;
}

float sample(const std::vector<int16_t>& frame, const Case& c, int x, int y, int ch) {
  return static_cast<float>(frame[static_cast<size_t>(3 * (y * c.W + x) + ch)]) * 0.003921569f;
}

// First stage: element e = a * N1 + b is pixel (x + a, y + b); matrices column-major.
struct LiteralThr {
  std::vector<float> num, wt;
  int step;
};
LiteralThr literal_thr(const Case& c, float t, float sparse, int step) {
  const int N = c.N1, A = N * N, G = c.G;
  LiteralThr out{std::vector<float>(static_cast<size_t>(2 * 3 * c.W * c.H), 0.0f),
                 std::vector<float>(static_cast<size_t>(2 * 3 * c.W * c.H), 0.0f), step};
  const auto T = [&](int i, int j) { return c.T[static_cast<size_t>(i + N * j)]; };
  const auto P = [&](int i, int j) { return c.P[static_cast<size_t>(i + N * j)]; };
  for (int ch = 0; ch < 3; ++ch) {
    std::vector<std::vector<float>> S(static_cast<size_t>(G),
                                      std::vector<float>(static_cast<size_t>(A)));
    for (int k = 0; k < G; ++k) {
      const Member& m = c.members[static_cast<size_t>(k)];
      const auto B = [&](int a, int b) {
        return sample(c.noisy[static_cast<size_t>(m.slot)], c, m.x + a, m.y + b, ch);
      };
      std::vector<float> Q(static_cast<size_t>(A));
      for (int a = 0; a < N; ++a)
        for (int j = 0; j < N; ++j) {
          float s = B(a, 0) * T(j, 0);
          for (int i = 1; i < N; ++i) s += B(a, i) * T(j, i);
          Q[static_cast<size_t>(a * N + j)] = s;
        }
      for (int r = 0; r < N; ++r)
        for (int j = 0; j < N; ++j) {
          float s = T(r, 0) * Q[static_cast<size_t>(j)];
          for (int i = 1; i < N; ++i) s += T(r, i) * Q[static_cast<size_t>(i * N + j)];
          S[static_cast<size_t>(k)][static_cast<size_t>(r * N + j)] = s;
        }
    }
    std::vector<float> spectrum(static_cast<size_t>(A * G));
    for (int p = 0; p < A; ++p) {
      std::vector<float> v(static_cast<size_t>(G));
      for (int k = 0; k < G; ++k)
        v[static_cast<size_t>(k)] = S[static_cast<size_t>(k)][static_cast<size_t>(p)];
      for1DHaar(v.data(), spectrum.data() + p * G, G);
    }
    std::vector<int> mark(static_cast<size_t>(A), 0);
    float retained = 1.0f;
    for (int p = 0; p < A; ++p)
      for (int i = 0; i < G; ++i) {
        float& z = spectrum[static_cast<size_t>(p * G + i)];
        const float u = t * c.coeff_weights[static_cast<size_t>(p)];
        if (z <= -u || z >= u || (p == 0 && i == 0)) {
          mark[static_cast<size_t>(p)] = 1;
          retained += 1.0f;
        } else {
          z = 0.0f;
        }
      }
    if (ch == 2) out.step = retained < sparse ? N - 1 : step;
    std::vector<std::vector<float>> F(static_cast<size_t>(G),
                                      std::vector<float>(static_cast<size_t>(A), 0.0f));
    for (int p = 0; p < A; ++p) {
      if (!mark[static_cast<size_t>(p)]) continue;
      std::vector<float> o(static_cast<size_t>(G));
      inv1DHaar(spectrum.data() + p * G, o.data(), G);
      for (int k = 0; k < G; ++k)
        F[static_cast<size_t>(k)][static_cast<size_t>(p)] = o[static_cast<size_t>(k)];
    }
    const float r = 1.0f / retained;
    for (int k = 0; k < G; ++k) {
      const std::vector<float>& Sk = F[static_cast<size_t>(k)];
      std::vector<float> R(static_cast<size_t>(A)), est(static_cast<size_t>(A));
      for (int rr = 0; rr < N; ++rr)
        for (int j = 0; j < N; ++j) {
          float s = P(0, rr) * Sk[static_cast<size_t>(j)];
          for (int m = 1; m < N; ++m) s += P(m, rr) * Sk[static_cast<size_t>(m * N + j)];
          R[static_cast<size_t>(rr * N + j)] = s;
        }
      for (int rr = 0; rr < N; ++rr)
        for (int j = 0; j < N; ++j) {
          float s = R[static_cast<size_t>(rr * N)] * P(0, j);
          for (int m = 1; m < N; ++m) s += R[static_cast<size_t>(rr * N + m)] * P(m, j);
          est[static_cast<size_t>(rr * N + j)] = s;
        }
      const Member& mb = c.members[static_cast<size_t>(k)];
      for (int a = 0; a < N; ++a)
        for (int b = 0; b < N; ++b) {
          const int e = a * N + b;
          const float w =
              static_cast<float>(static_cast<double>(r) * c.kaiser[static_cast<size_t>(e)]);
          const size_t at =
              static_cast<size_t>(mb.slot * 3 * c.W * c.H + 3 * ((mb.y + b) * c.W + mb.x + a) + ch);
          out.num[at] += est[static_cast<size_t>(e)] * w;
          out.wt[at] += w;
        }
    }
  }
  return out;
}

// Second stage: block B(r, q) is pixel (x + q, y + r), stored at q * N1 + r.
struct LiteralWiener {
  std::vector<float> num, wt;
};
LiteralWiener literal_wiener(const Case& c, float sigma) {
  const int N = c.N1, A = N * N, G = c.G;
  LiteralWiener out{std::vector<float>(static_cast<size_t>(2 * 3 * c.W * c.H), 0.0f),
                    std::vector<float>(static_cast<size_t>(2 * 3 * c.W * c.H), 0.0f)};
  const auto at2 = [N](int r, int q) { return static_cast<size_t>(q * N + r); };
  const auto mul = [&](const std::vector<float>& X, const std::vector<float>& Y, bool Xt, bool Yt) {
    std::vector<float> Z(static_cast<size_t>(A));
    const auto x = [&](int i, int j) { return Xt ? X[at2(j, i)] : X[at2(i, j)]; };
    const auto y = [&](int i, int j) { return Yt ? Y[at2(j, i)] : Y[at2(i, j)]; };
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) {
        float s = x(i, 0) * y(0, j);
        for (int m = 1; m < N; ++m) s += x(i, m) * y(m, j);
        Z[at2(i, j)] = s;
      }
    return Z;
  };
  const float s2 = sigma * sigma;
  for (int ch = 0; ch < 3; ++ch) {
    std::vector<std::vector<float>> Sb, Sn;
    for (int k = 0; k < G; ++k) {
      const Member& m = c.members[static_cast<size_t>(k)];
      std::vector<float> Bb(static_cast<size_t>(A)), Bn(static_cast<size_t>(A));
      for (int r = 0; r < N; ++r)
        for (int q = 0; q < N; ++q) {
          Bb[at2(r, q)] = sample(c.basic[static_cast<size_t>(m.slot)], c, m.x + q, m.y + r, ch);
          Bn[at2(r, q)] = sample(c.noisy[static_cast<size_t>(m.slot)], c, m.x + q, m.y + r, ch);
        }
      Sb.push_back(mul(mul(c.T, Bb, false, false), c.T, false, true));
      Sn.push_back(mul(mul(c.T, Bn, false, false), c.T, false, true));
    }
    std::vector<float> gb(static_cast<size_t>(A * G)), gn(static_cast<size_t>(A * G));
    for (int j = 0; j < A; ++j) {
      std::vector<float> v(static_cast<size_t>(G));
      for (int k = 0; k < G; ++k)
        v[static_cast<size_t>(k)] = Sb[static_cast<size_t>(k)][static_cast<size_t>(j)];
      for1DHaar(v.data(), gb.data() + j * G, G);
      for (int k = 0; k < G; ++k)
        v[static_cast<size_t>(k)] = Sn[static_cast<size_t>(k)][static_cast<size_t>(j)];
      for1DHaar(v.data(), gn.data() + j * G, G);
    }
    float E = 1.0e-4f;
    for (int j = 0; j < A; ++j)
      for (int i = 0; i < G; ++i) {
        const float b = gb[static_cast<size_t>(j * G + i)];
        const float g = b * b / (b * b + s2);
        gn[static_cast<size_t>(j * G + i)] *= g;
        E = E + g * g;
      }
    const float w = 1.0f / E;
    for (int k = 0; k < G; ++k) {
      std::vector<float> S(static_cast<size_t>(A));
      for (int j = 0; j < A; ++j) {
        std::vector<float> o(static_cast<size_t>(G)),
            in(gn.begin() + j * G, gn.begin() + (j + 1) * G);
        inv1DHaar(in.data(), o.data(), G);
        S[static_cast<size_t>(j)] = o[static_cast<size_t>(k)];
      }
      const std::vector<float> est = mul(c.P, mul(S, c.P, false, false), true, false);
      const Member& m = c.members[static_cast<size_t>(k)];
      for (int r = 0; r < N; ++r)
        for (int q = 0; q < N; ++q) {
          const size_t j = at2(r, q);
          const float Wj = static_cast<float>(static_cast<double>(w) * c.kaiser[j]);
          const size_t at =
              static_cast<size_t>(m.slot * 3 * c.W * c.H + 3 * ((m.y + r) * c.W + m.x + q) + ch);
          out.num[at] += Wj * est[j];
          out.wt[at] += Wj;
        }
    }
  }
  return out;
}

template <int Rings>
std::vector<float> both_slots(FrameWindow<Rings>& win, bool numerators, const Case& c) {
  std::vector<float> v;
  for (int s = 0; s < 2; ++s) {
    const float* p = numerators ? win.numerators(s) : win.weights(s);
    v.insert(v.end(), p, p + 3 * c.W * c.H);
  }
  return v;
}

TEST(GroupFilters, MatchStepByStepVersionsBitForBit) {
  avi_test::Lcg rng(99);
  for (int run = 0; run < 40; ++run) {
    const int N1 = 1 + run % 9, G = 1 << (run % 6);
    const Case c = random_case(rng, N1, G);
    const float t = 0.05f * (run % 4), sparse = static_cast<float>(run * 7 % 300);
    FrameWindow<1> thr_win = window_of<1>(c);
    ThrGroupFilter<0, VideoMatrixTransform<0>, HaarAlongGroup> thr(
        {N1, 3, t, c.coeff_weights.data(), c.kaiser.data(), sparse, 32},
        VideoMatrixTransform<0>(N1, c.T.data(), c.P.data()), HaarAlongGroup{});
    const int step = thr.filter(thr_win, c.members.data(), G);
    const LiteralThr want = literal_thr(c, t, sparse, 3);
    EXPECT_EQ(step, want.step) << run;
    EXPECT_EQ(both_slots(thr_win, true, c), want.num) << run;
    EXPECT_EQ(both_slots(thr_win, false, c), want.wt) << run;

    const float sigma = 0.02f + 0.01f * (run % 5);
    FrameWindow<2> wiener_win = window_of<2>(c);
    WienerGroupFilter<0, VideoMatrixTransform<0>, HaarAlongGroup> wiener(
        {N1, sigma, c.kaiser.data(), 32}, VideoMatrixTransform<0>(N1, c.T.data(), c.P.data()),
        HaarAlongGroup{});
    wiener.filter(wiener_win, c.members.data(), G);
    const LiteralWiener wanted = literal_wiener(c, sigma);
    EXPECT_EQ(both_slots(wiener_win, true, c), wanted.num) << run;
    EXPECT_EQ(both_slots(wiener_win, false, c), wanted.wt) << run;
  }
}

}  // namespace
}  // namespace cofil::avi_video
