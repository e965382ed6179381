// A slow, plain version of the coloured-noise stages: one candidate at a time,
// the distance tested against the bound after each of its parts (the Wiener
// distance also after its first four terms), slots started at 2^20 with the
// bound min(worst, match_threshold), predictive windows moved by the column
// step in force. The engine, built for speed, must agree with it to the bit.
#pragma once
#include <cstdint>
#include <vector>

#include "bior15_2level_8.h"
#include "bior15_8.h"
#include "dct8x8.h"
#include "haar1d.h"

namespace literal_colored {

// MATRIX works for any n through c.T and c.P. The other three run fixed 8 x 8 routines that are
// never told n, so they need n to be 8.
enum BlockKind { MATRIX, BIOR2, BIOR3, DCT };

// Owns nothing: the arrays behind these pointers must outlive the stage that reads them. Pixel (x,
// y) of an image is at x + y * M. R is odd, 2G + 1. mt may be at most 2^20, since an unfilled slot
// of the scan holds 2^20 and must fail the test bd < mt.
struct Case {
  int M, N, n, N2, step, R, g, period;
  float mt;
  BlockKind kind;
  const float* T;  // column-major
  const float* P;
  const float* const* F;  // group tables, or null for the Haar pair
  const float* const* Gi;
  const float* cs;
  const double* kaiser;
  const double* noisy;
  // first stage
  float tf;
  int sct;
  bool lists;
  float pre;
  // second stage
  const float* basic;
  float cut;
};

// S = T·B·Tᵀ, the product with Tᵀ first. Each sum adds in index order; another order would round
// differently and break the bit-for-bit comparison.
inline void fwd2d(const Case& c, const float* B, float* S) {
  const int n = c.n;
  if (c.kind == BIOR2) return forBior15L2_8x8(B, S);
  if (c.kind == BIOR3) return forBior15_8x8(B, S);
  if (c.kind == DCT) return forDCT8x8(B, S);
  std::vector<float> X(n * n);
  for (int a = 0; a < n; ++a)
    for (int cc = 0; cc < n; ++cc) {
      float acc = B[a * n] * c.T[cc];
      for (int b = 1; b < n; ++b) acc += B[a * n + b] * c.T[cc + b * n];
      X[a * n + cc] = acc;
    }
  for (int r = 0; r < n; ++r)
    for (int cc = 0; cc < n; ++cc) {
      float acc = c.T[r] * X[cc];
      for (int a = 1; a < n; ++a) acc += c.T[r + a * n] * X[a * n + cc];
      S[r * n + cc] = acc;
    }
}

// Y = Pᵀ·S·P, with the two passes in the opposite order to fwd2d.
inline void inv2d(const Case& c, const float* S, float* Y) {
  const int n = c.n;
  if (c.kind == BIOR2) return invBior15L2_8x8(S, Y);
  if (c.kind == BIOR3) return invBior15_8x8(S, Y);
  if (c.kind == DCT) return invDCT8x8(S, Y);
  std::vector<float> Z(n * n);
  for (int a = 0; a < n; ++a)
    for (int cc = 0; cc < n; ++cc) {
      float acc = S[cc] * c.P[a * n];
      for (int k = 1; k < n; ++k) acc += S[k * n + cc] * c.P[k + a * n];
      Z[a * n + cc] = acc;
    }
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      float acc = Z[a * n] * c.P[b * n];
      for (int k = 1; k < n; ++k) acc += Z[a * n + k] * c.P[k + b * n];
      Y[a * n + b] = acc;
    }
}

// out = F·v, and back g = Iᵀ·v.
inline void g_fwd(const Case& c, std::vector<float> v, float* out, int K) {
  if (!c.F) return for1DHaar(v.data(), out, K);
  const float* F = c.F[K - 1];
  for (int s = 0; s < K; ++s) {
    float acc = v[0] * F[s];
    for (int j = 1; j < K; ++j) acc += v[j] * F[s + j * K];
    out[s] = acc;
  }
}
inline void g_inv(const Case& c, std::vector<float> v, float* out, int K) {
  if (!c.F) return inv1DHaar(v.data(), out, K);
  const float* I = c.Gi[K - 1];
  for (int w = 0; w < K; ++w) {
    float acc = v[0] * I[w * K];
    for (int j = 1; j < K; ++j) acc += v[j] * I[w * K + j];
    out[w] = acc;
  }
}

// What one stage does with the scan.
struct Stage {
  virtual void compute_row(int x, int slot) = 0;
  // True only when the full distance is below w. d may be left unset otherwise, so the scan reads
  // it only on true.
  virtual bool distance(int r, int p, float w, float& d) = 0;
  virtual int filter(const std::vector<int>& members, int l) = 0;  // next column step
  virtual ~Stage() {}
};

// Turns a ring slot back into the image row it holds while row l is the reference, by taking the
// offset within ±G. With R 5 and l 9, slot 1 gives 1 - 4 = -3, then +5 = 2, so row 11.
inline int block_row_of(const Case& c, int slot, int l) {
  const int G = c.R / 2;
  int d = slot - l % c.R;
  if (d > G) d -= c.R;
  if (d < -G) d += c.R;
  return l + d;
}

// Gathers the nearest blocks for each reference and hands them to filter. Spectra live in a ring
// of R rows, with image row x in slot x % R, and a ring position is slot * U + column. There must
// be at least G block rows, as rows 0 to G - 1 are computed before the loop.
inline void scan(const Case& c, Stage& st, bool shift_by_column_step) {
  const int A = c.M - c.n + 1, U = c.N - c.n + 1, G = c.R / 2, N2 = c.N2, R = c.R, g = c.g;
  std::vector<float> bd(N2);
  std::vector<int> bp(N2, 0);
  std::vector<uint8_t> visited(R * U, 0);
  for (int x = 0; x < G; ++x) st.compute_row(x, x);
  int fill = G, oldest = G, k = c.step - 1, colstep = c.step;
  for (int l = 0; l < A; ++l) {
    const int i = l % R;
    // Row l + G takes the slot of row l - G - 1, which has just left the window. Near the bottom
    // no row arrives, so fill stays and only oldest moves on, past rows now out of reach.
    if (l + G <= A - 1) {
      st.compute_row(l + G, fill);
      fill = (fill + 1) % R;
      oldest = fill;
    } else {
      oldest = (oldest + 1) % R;
    }
    // k starts at step - 1, so row 0 is used, and the last row always is. With step 3 and A 8 the
    // reference rows are 0, 3, 6 and 7.
    k = k + 1;
    if (!(k >= c.step || l == A - 1)) continue;
    k = 0;
    int Kprev = 0;
    int m = colstep - 1;
    for (int J = 0; J < U; ++J) {
      m = m + 1;
      if (!(m >= colstep || J == U - 1)) continue;
      const int r = i * U + J;
      // Only the distances are reset. bp keeps the previous group, which the predictive search
      // below reads.
      for (int s = 0; s < N2; ++s) bd[s] = 1048576.0f;
      // Slots 0 to N2 - 2 run from worst to best, so a new candidate replaces slot 0 and moves to
      // its place: 9 7 4 2 with a new 5 becomes 7 5 4 2. The strict tests make ties depend on
      // order: a later equal candidate ranks behind the earlier one, and one equal to the worst of
      // a full list is refused.
      auto try_cand = [&](int p) {
        const float w = bd[0] < c.mt ? bd[0] : c.mt;
        float d;
        if (!st.distance(r, p, w, d)) return;
        bd[0] = d;
        bp[0] = p;
        for (int s = 0; s < N2 - 2 && bd[s + 1] > bd[s]; ++s) {
          std::swap(bd[s], bd[s + 1]);
          std::swap(bp[s], bp[s + 1]);
        }
      };
      if (J % c.period == 0) {
        for (int x = std::max(l - G, 0); x <= std::min(l + G, A - 1); ++x)
          for (int y = std::max(J - G, 0); y <= std::min(J + G, U - 1); ++y)
            if ((x % R) * U + y != r) try_cand((x % R) * U + y);
      } else if (Kprev > 0) {
        const int shift = shift_by_column_step ? colstep : c.step;
        // Candidates are all collected before any is tried, because try_cand overwrites the bp
        // entries this loop reads.
        std::vector<int> cand;
        for (int mm = 0; mm < Kprev; ++mm) {
          const int q = bp[N2 - 1 - mm], s = q / U, col = q % U;
          int a = std::max(s - g, 0), b = std::min(s + g + 1, R);
          // Stops the window at the seam of the ring, where the newest row meets the oldest. With
          // R 7, g 2 and fill and oldest both 4, a member in slot 3 searches slots 1 to 3 and one
          // in slot 4 searches 4 to 6.
          if (0 < fill - s && fill - s <= g) b = fill;
          if (0 <= s - oldest && s - oldest < g) a = oldest;
          for (int y = std::max(col + shift - g, 0); y <= std::min(col + shift + g, U - 1); ++y)
            for (int sl = a; sl < b; ++sl)
              if (!visited[sl * U + y]) {
                visited[sl * U + y] = 1;
                cand.push_back(sl * U + y);
              }
        }
        for (int p : cand) {
          visited[p] = 0;
          if (p != r) try_cand(p);
        }
      }
      // The reference takes the reserved last slot, so it is always member 0 of the group.
      bd[N2 - 1] = 0.0f;
      bp[N2 - 1] = r;
      int nacc = 1;
      for (int s = N2 - 2; s >= 0; --s) {
        if (bd[s] < c.mt && nacc < N2)
          ++nacc;
        else
          break;
      }
      int K = 1;
      while (K * 2 <= nacc && K < 64) K *= 2;
      std::vector<int> members(K);
      for (int mm = 0; mm < K; ++mm) members[mm] = bp[N2 - 1 - mm];
      colstep = st.filter(members, l);
      Kprev = K;
      m = 0;
    }
  }
}

// Y and w are row-major while num and den are column-major. Estimates are clipped to [0, 1] before
// weighting, not after the division.
inline void aggregate(const Case& c, const float* Y, float mean, const float* w, int x, int y,
                      float* num, float* den) {
  const int n = c.n;
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      float v = Y[a * n + b] + mean;
      if (v > 1.0f) v = 1.0f;
      if (v < 0.0f) v = 0.0f;
      const size_t q = (x + a) + static_cast<size_t>(y + b) * c.M;
      num[q] += v * w[a * n + b];
      den[q] += w[a * n + b];
    }
}

// Matches and filters on the same noisy spectra. Block means are kept apart from them and get
// their own group transform and threshold in filter.
struct Threshold : Stage {
  const Case& c;
  int A, U;
  std::vector<float> spectra, means, fs, wts, num, den;
  std::vector<std::vector<uint8_t>> lists;

  explicit Threshold(const Case& cc) : c(cc) {
    A = c.n * c.n;
    U = c.N - c.n + 1;
    spectra.resize(c.R * U * A);
    means.resize(c.R * U);
    lists.resize(c.R * U);
    fs.resize(A);
    wts.resize(A);
    float Q = 0.0f;
    for (int k = 0; k < A; ++k) {
      fs[k] = (double)c.cs[k] < 1e-7 ? (float)1e-7 : c.cs[k];
      const float sq = fs[k] * fs[k];
      Q = (float)((double)Q + 1.0 / (double)sq);
    }
    const float Qn = (float)((double)Q * (1.0 / (double)(float)A));
    // Weights are 1 / fs² scaled to average 1: sigmas 1, 1, 1 and 0.5 give Q 7, Qn 1.75 and
    // weights of about 0.57, 0.57, 0.57 and 2.29.
    for (int k = 0; k < A; ++k) wts[k] = 1.0f / ((fs[k] * fs[k]) * Qn);
    num.assign(c.M * c.N, 0.0f);
    den.assign(c.M * c.N, 0.0f);
  }

  void compute_row(int x, int slot) override {
    const int n = c.n;
    for (int y = 0; y < U; ++y) {
      const int p = slot * U + y;
      std::vector<float> B(A);
      float total = 0.0f;
      for (int r = 0; r < n; ++r)
        for (int cc = 0; cc < n; ++cc) {
          const double v = c.noisy[(x + r) + (size_t)(y + cc) * c.M];
          B[r * n + cc] = (float)v;
          total = (float)((double)total + v);
        }
      const float mean = total / (float)A;
      for (float& b : B) b -= mean;
      fwd2d(c, B.data(), &spectra[p * A]);
      means[p] = mean;
      lists[p].clear();
      for (int k = 0; k < A; ++k) {
        const float s = spectra[p * A + k];
        // A zero pre lists the non-zero coefficients, a negative one lists every number, and NaN
        // lists none because both comparisons fail.
        if (s > c.pre * fs[k] || s < -(c.pre * fs[k])) lists[p].push_back(k);
      }
    }
  }

  bool distance(int r, int p, float w, float& out) override {
    const float* a = &spectra[r * A];
    const float* b = &spectra[p * A];
    const float dm = means[r] - means[p];
    float d = ((dm * dm) * (float)A) * wts[0];
    if (d > w) return false;
    if (c.lists) {
      const auto &Lr = lists[r], &Lp = lists[p];
      size_t i = 0, j = 0;
      // Both lists ascend, so one merge covers them: a coefficient listed on one side only is
      // compared with zero. Lists {0, 3} and {3, 5} add terms for a[0], for a[3] - b[3], then for
      // b[5] from the tail loop.
      while (i < Lr.size() && j < Lp.size()) {
        if (Lr[i] == Lp[j]) {
          const float t = a[Lr[i]] - b[Lr[i]];
          d += (t * t) * wts[Lr[i]];
          ++i, ++j;
        } else if (Lr[i] < Lp[j]) {
          d += (a[Lr[i]] * a[Lr[i]]) * wts[Lr[i]];
          ++i;
        } else {
          d += (b[Lp[j]] * b[Lp[j]]) * wts[Lp[j]];
          ++j;
        }
      }
      if (d > w) return false;
      for (; i < Lr.size(); ++i) d += (a[Lr[i]] * a[Lr[i]]) * wts[Lr[i]];
      for (; j < Lp.size(); ++j) d += (b[Lp[j]] * b[Lp[j]]) * wts[Lp[j]];
    } else {
      for (int x = 0; x < A / 4; ++x) d += ((a[x] - b[x]) * (a[x] - b[x])) * wts[x];
      if (d > w) return false;
      for (int x = A / 4; x < A / 2; ++x) d += ((a[x] - b[x]) * (a[x] - b[x])) * wts[x];
      if (d > w) return false;
      for (int x = A / 2; x < A; ++x) d += ((a[x] - b[x]) * (a[x] - b[x])) * wts[x];
    }
    out = d;
    return d < w;
  }

  int filter(const std::vector<int>& mem, int l) override {
    const int K = mem.size(), n = c.n;
    std::vector<float> gs(A * K), dc(K), gm(K);
    for (int k = 0; k < A; ++k) {
      std::vector<float> v(K);
      for (int m = 0; m < K; ++m) v[m] = spectra[mem[m] * A + k];
      g_fwd(c, v, &gs[k * K], K);
    }
    for (int m = 0; m < K; ++m) gm[m] = means[mem[m]];
    g_fwd(c, gm, dc.data(), K);
    // Starts at 1 for dc[0], which is kept without a test.
    float vs = 1.0f;
    std::vector<uint8_t> kept(A, 0);
    for (int k = 0; k < A; ++k)
      for (int j = 0; j < K; ++j) {
        const float x = gs[k * K + j];
        // A value exactly on the threshold is kept, and so is NaN.
        if ((-c.tf) * fs[k] < x && x < c.tf * fs[k]) {
          gs[k * K + j] = 0.0f;
        } else {
          kept[k] = 1;
          vs = vs + fs[k] * fs[k];
        }
      }
    const float tm = (c.tf / (float)n) * fs[0];
    for (int e = 1; e < K; ++e) {
      if (-tm < dc[e] && dc[e] < tm)
        dc[e] = 0.0f;
      else
        vs = vs + 1.0f;
    }
    // A NaN vs takes the regular step. For n 1 the other choice is 0, and the scan then stops at
    // every column.
    const int next = ((float)c.sct <= vs || vs != vs) ? c.step : n - 1;
    g_inv(c, dc, gm.data(), K);
    std::vector<float> filtered(K * A, 0.0f), blocks(K * A), out(K);
    for (int k = 0; k < A; ++k) {
      if (!kept[k]) continue;
      g_inv(c, std::vector<float>(&gs[k * K], &gs[k * K] + K), out.data(), K);
      for (int m = 0; m < K; ++m) filtered[m * A + k] = out[m];
    }
    for (int m = 0; m < K; ++m) inv2d(c, &filtered[m * A], &blocks[m * A]);
    std::vector<float> w(A);
    for (int k = 0; k < A; ++k) w[k] = (float)((double)(1.0f / vs) * c.kaiser[k]);
    for (int m = 0; m < K; ++m)
      aggregate(c, &blocks[m * A], gm[m], w.data(), block_row_of(c, mem[m] / U, l), mem[m] % U,
                num.data(), den.data());
    return next;
  }
};

struct Wiener : Stage {
  const Case& c;
  int A, U;
  std::vector<float> basic, noisy, num, den;

  explicit Wiener(const Case& cc) : c(cc) {
    A = c.n * c.n;
    U = c.N - c.n + 1;
    basic.resize(c.R * U * A);
    noisy.resize(c.R * U * A);
    num.assign(c.M * c.N, 0.0f);
    den.assign(c.M * c.N, 0.0f);
  }

  void compute_row(int x, int slot) override {
    const int n = c.n;
    for (int y = 0; y < U; ++y) {
      const int p = slot * U + y;
      std::vector<float> B(A), V(A);
      for (int r = 0; r < n; ++r)
        for (int cc = 0; cc < n; ++cc) {
          const size_t q = (x + r) + (size_t)(y + cc) * c.M;
          B[r * n + cc] = c.basic[q];
          V[r * n + cc] = (float)c.noisy[q];
        }
      fwd2d(c, B.data(), &basic[p * A]);
      fwd2d(c, V.data(), &noisy[p * A]);
    }
  }

  bool distance(int r, int p, float w, float& out) override {
    // Points already passed are skipped: with A 9 the list is 4, 2, 4 and only the first test
    // runs, while A 64 tests after 4, 16 and 32 terms.
    const int checks[3] = {std::min(4, A), A / 4, A / 2};
    float d = 0.0f;
    int done = 0;
    for (int ch : checks) {
      if (ch <= done) continue;
      for (; done < ch; ++done) {
        const float t = basic[r * A + done] - basic[p * A + done];
        d += t * t;
      }
      if (d > w) return false;
    }
    for (; done < A; ++done) {
      const float t = basic[r * A + done] - basic[p * A + done];
      d += t * t;
    }
    out = d;
    return d < w;
  }

  int filter(const std::vector<int>& mem, int l) override {
    const int K = mem.size();
    std::vector<float> bg(A * K), ng(A * K);
    for (int i = 0; i < A; ++i) {
      std::vector<float> v(K), u(K);
      for (int m = 0; m < K; ++m) {
        v[m] = basic[mem[m] * A + i];
        u[m] = noisy[mem[m] * A + i];
      }
      g_fwd(c, v, &bg[i * K], K);
      g_fwd(c, u, &ng[i * K], K);
    }
    // The tiny start keeps 1 / E finite when every gain is zero.
    float E = (float)(c.R * A * c.R) * 1e-38f;
    for (int i = 0; i < A; ++i) {
      const float s = c.cs[i];
      for (int j = 0; j < K; ++j) {
        const float x = ng[i * K + j], b = bg[i * K + j];
        float g = 0.0f;
        // The noisy coefficient opens the gate and the basic one sets the gain: b 0.3 with s 0.1
        // gives 0.09 / 0.10 = 0.9. A value exactly on a positive cut gets zero; with positive s, a
        // negative cut admits every number.
        if (x < (-c.cut) * s || x > c.cut * s) g = (b * b) / ((s * s) + (b * b));
        ng[i * K + j] = g * x;
        E = E + ((g * g) * s) * s;
      }
    }
    std::vector<float> filtered(K * A), blocks(K * A), out(K);
    for (int i = 0; i < A; ++i) {
      g_inv(c, std::vector<float>(&ng[i * K], &ng[i * K] + K), out.data(), K);
      for (int m = 0; m < K; ++m) filtered[m * A + i] = out[m];
    }
    for (int m = 0; m < K; ++m) inv2d(c, &filtered[m * A], &blocks[m * A]);
    const float inv = 1.0f / E;
    std::vector<float> w(A);
    for (int k = 0; k < A; ++k) w[k] = (float)((double)inv * c.kaiser[k]);
    for (int m = 0; m < K; ++m)
      aggregate(c, &blocks[m * A], 0.0f, w.data(), block_row_of(c, mem[m] / U, l), mem[m] % U,
                num.data(), den.data());
    return c.step;
  }
};

// The estimate of either stage: the scan, then numerator over denominator.
inline std::vector<float> threshold_stage(const Case& c) {
  Threshold st(c);
  scan(c, st, true);
  // A pixel that no block covered has 0 / 0 here and comes out as NaN.
  for (size_t q = 0; q < st.num.size(); ++q) st.num[q] = st.num[q] / st.den[q];
  return st.num;
}

inline std::vector<float> wiener_stage(const Case& c) {
  Wiener st(c);
  scan(c, st, false);
  for (size_t q = 0; q < st.num.size(); ++q) st.num[q] = st.num[q] / st.den[q];
  return st.num;
}

}  // namespace literal_colored
