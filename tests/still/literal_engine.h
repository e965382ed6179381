// A slow, plain version of the still-image stages: the reference walk, the
// ring and its cursors, both searches, the best list, the distances, both group
// filters and what the colour stages do per channel, each done the simple way
// (one candidate at a time, one spectrum after another, swaps in the best
// list). The engine, built for speed, must agree with it to the bit.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "bior15_8.h"
#include "dct8x8.h"
#include "haar1d.h"

namespace literal {

// Denoises images by grouping similar blocks, filtering each group's spectra together and
// averaging the overlapping results. scan() holds the control flow: it walks the reference blocks,
// fills a ring of R block rows through compute_row, ranks candidates through distance and hands
// the chosen ring positions to filter, whose return value sets the next column step. Thr applies
// hard thresholds and Wie applies Wiener gains taken from a basic estimate; both cache spectra
// under the position slot * U + column that scan uses. finish() must follow scan, since est holds
// weighted sums until then.
enum BlockKind { MATRIX, BIOR, DCT };

// Images are column-major (row + column * M), while blocks and spectra are row-major. BIOR and DCT
// use fixed 8 x 8 passes, so they need n = 8 and ignore T and P. Gi must be set whenever F is,
// because F alone decides between tables and Haar.
struct Common {
  int M, N, n, N2, step, R, g, period;
  float match_threshold;
  const float* T;  // column-major
  const float* P;
  const float* const* F;  // group tables or null => Haar
  const float* const* Gi;
  const float* kaiser;
  BlockKind kind;
};

// The matrix path gives S = T·B·Tᵀ, forming B·Tᵀ first. Each sum starts from its first product
// because starting from 0 would turn a sum of negative zeros into +0 and change the bits.
inline void fwd2d(const Common& c, const float* B, float* S) {
  const int n = c.n;
  if (c.kind == BIOR) {
    forBior15_8x8(B, S);
    return;
  }
  if (c.kind == DCT) {
    forDCT8x8(B, S);
    return;
  }
  std::vector<float> X(n * n);
  for (int a = 0; a < n; ++a)
    for (int cc = 0; cc < n; ++cc) {
      float acc = B[a * n + 0] * c.T[cc + 0 * n];
      for (int b = 1; b < n; ++b) acc += B[a * n + b] * c.T[cc + b * n];
      X[a * n + cc] = acc;
    }
  for (int r = 0; r < n; ++r)
    for (int cc = 0; cc < n; ++cc) {
      float acc = c.T[r + 0 * n] * X[0 * n + cc];
      for (int a = 1; a < n; ++a) acc += c.T[r + a * n] * X[a * n + cc];
      S[r * n + cc] = acc;
    }
}

// The matrix path gives Y = Pᵀ·S·P, so an orthonormal T can also serve as P.
inline void inv2d(const Common& c, const float* S, float* Y) {
  const int n = c.n;
  if (c.kind == BIOR) {
    invBior15_8x8(S, Y);
    return;
  }
  if (c.kind == DCT) {
    invDCT8x8(S, Y);
    return;
  }
  std::vector<float> Z(n * n);
  for (int a = 0; a < n; ++a)
    for (int cc = 0; cc < n; ++cc) {
      float acc = S[0 * n + cc] * c.P[0 + a * n];
      for (int k = 1; k < n; ++k) acc += S[k * n + cc] * c.P[k + a * n];
      Z[a * n + cc] = acc;
    }
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      float acc = Z[a * n + 0] * c.P[0 + b * n];
      for (int k = 1; k < n; ++k) acc += Z[a * n + k] * c.P[k + b * n];
      Y[a * n + b] = acc;
    }
}

// The table for K blocks is K x K, column-major, at index K - 1. K is a power of two up to 64, so
// only entries 0, 1, 3, 7, 15, 31 and 63 are read.
inline void g_fwd(const Common& c, float* in, float* out, int K) {
  if (!c.F) {
    for1DHaar(in, out, K);
    return;
  }
  const float* F = c.F[K - 1];
  for (int s = 0; s < K; ++s) {
    float acc = F[s + 0 * K] * in[0];
    for (int t = 1; t < K; ++t) acc += F[s + t * K] * in[t];
    out[s] = acc;
  }
}
// Reads G transposed, so one orthonormal table can serve both directions.
inline void g_inv(const Common& c, float* in, float* out, int K) {
  if (!c.F) {
    inv1DHaar(in, out, K);
    return;
  }
  const float* G = c.Gi[K - 1];
  for (int s = 0; s < K; ++s) {
    float acc = G[0 + s * K] * in[0];
    for (int t = 1; t < K; ++t) acc += G[t + s * K] * in[t];
    out[s] = acc;
  }
}

// Stage callbacks.
struct StageIface {
  virtual void compute_row(int x, int slot) = 0;
  // returns accept; d out
  virtual bool distance(int r, int p, float w, float& d) = 0;
  // members[0] is the reference and the others follow from nearest to farthest, as ring positions.
  // l is the reference's image row and i its slot, l % R.
  virtual int filter(const std::vector<int>& members, int K, int l, int i) = 0;  // returns col step
  virtual ~StageIface() {}
};

inline void scan(const Common& c, StageIface& st) {
  const int A = c.M - c.n + 1, U = c.N - c.n + 1, G = c.R / 2, N2 = c.N2, R = c.R, g = c.g;
  if (A <= 0 || U <= 0) return;
  std::vector<float> bd(N2);
  std::vector<int> bp(N2, 0);
  std::vector<uint8_t> visited(R * U, 0);
  std::vector<int> cand;
  // Row l adds only row l + G, so the rows above that must be in the ring before the walk starts.
  for (int x = 0; x <= G - 1; ++x) st.compute_row(x, x);
  int fill = G, oldest = G;
  // Starting one short of the step makes row 0 a reference row; m does the same for column 0.
  int k = c.step - 1;
  int colstep = c.step;
  for (int l = 0; l <= A - 1; ++l) {
    const int i = l % R;
    if (l + G <= A - 1) {
      // Row x lands in slot x % R. Once the image has no more rows, fill stays put and only oldest
      // advances, so the slots from fill up to oldest hold rows that have left the band.
      st.compute_row(l + G, fill);
      fill = (fill + 1) % R;
      oldest = fill;
    } else {
      oldest = (oldest + 1) % R;
    }
    k = k + 1;
    // The last row and last column are references whatever the step, so the bottom and right edges
    // are covered.
    bool refrow = (k >= c.step) || (l == A - 1);
    if (!refrow) continue;
    int Kprev = 0;
    int m = colstep - 1;
    for (int J = 0; J <= U - 1; ++J) {
      m = m + 1;
      if (!(m >= colstep || J == U - 1)) continue;
      const int r = i * U + J;
      for (int s = 0; s < N2; ++s) bd[s] = c.match_threshold;
      // bd runs from worst to best, so bd[0] is both the bound and the entry to drop. The swap
      // limit keeps index N2 - 1 free for the reference, and on a tie the earlier candidate ranks
      // better. With N2 = 4 and threshold 1, distances 0.5 then 0.7 give {1, 1, 0.5, 1} and then
      // {1, 0.7, 0.5, 1}.
      auto try_cand = [&](int p) {
        const float w = bd[0];
        float d = -1;
        if (!st.distance(r, p, w, d)) return;
        bd[0] = d;
        bp[0] = p;
        int swaps = 0;
        int s = 0;
        while (s + 1 < N2 && bd[s + 1] > bd[s] && swaps < N2 - 2) {
          std::swap(bd[s], bd[s + 1]);
          std::swap(bp[s], bp[s + 1]);
          ++s;
          ++swaps;
        }
      };
      // The period counts columns, not references: with step 2 and period 3, columns 0, 6 and 12
      // get the full search. Column 0 always does, so a predictive search has a group from the
      // same row to start from.
      if (J % c.period == 0) {
        for (int x = std::max(l - G, 0); x <= std::min(l + G, A - 1); ++x)
          for (int y = std::max(J - G, 0); y <= std::min(J + G, U - 1); ++y) {
            int p = (x % R) * U + y;
            if (p == r) continue;
            try_cand(p);
          }
      } else if (Kprev > 0) {
        // All positions are gathered before any is measured, because try_cand overwrites bp, which
        // still holds the previous group here.
        cand.clear();
        for (int mm = 0; mm < Kprev; ++mm) {
          int q = bp[N2 - 1 - mm];
          int s = q / U, cc = q % U;
          // Windows are centred one step to the right of each old member, even if the last column
          // step was larger.
          int y0 = std::max(cc + c.step - g, 0), y1 = std::min(cc + c.step + g, U - 1);
          int a = std::max(s - g, 0), b = std::min(s + g + 1, R);
          // A window must not cross from the newest row to the oldest or into stale slots. With R
          // = 7, g = 2 and fill = oldest = 4, slot 3 searches slots 1 to 3 and slot 5 searches 4
          // to 6. Windows are also cut at the ring's ends, not wrapped.
          if (0 < fill - s && fill - s <= g) b = fill;
          if (0 <= s - oldest && s - oldest < g) a = oldest;
          for (int y = y0; y <= y1; ++y)
            for (int sl = a; sl < b; ++sl) {
              int pos = sl * U + y;
              if (visited[pos] == 0) {
                visited[pos] = 1;
                cand.push_back(pos);
              }
            }
        }
        for (size_t e = 0; e < cand.size(); ++e) {
          // Clearing marks along the way leaves visited all zero for the next reference without a
          // full reset.
          visited[cand[e]] = 0;
          if (cand[e] == r) continue;
          try_cand(cand[e]);
        }
      }
      // The reference takes the reserved entry, so a group has at least one member even when
      // nothing matched.
      bp[N2 - 1] = r;
      bd[N2 - 1] = 0;
      int nacc = 1;
      // Unused entries still hold the threshold itself, so the count stops at the first of them.
      // It is then rounded down to a power of two: 13 accepted blocks give a group of 8, dropping
      // the 5 farthest.
      for (int s = N2 - 2; s >= 0; --s) {
        if (bd[s] < c.match_threshold && nacc < N2)
          nacc++;
        else
          break;
      }
      int K = nacc >= 64   ? 64
              : nacc >= 32 ? 32
              : nacc >= 16 ? 16
              : nacc >= 8  ? 8
              : nacc >= 4  ? 4
              : nacc >= 2  ? 2
                           : 1;
      std::vector<int> members(K);
      for (int mm = 0; mm < K; ++mm) members[mm] = bp[N2 - 1 - mm];
      colstep = st.filter(members, K, l, i);
      Kprev = K;
      m = 0;
    }
    k = 0;
  }
}

// Takes the slot distance the short way round the ring. With R = 7 and l = 8 the reference is in
// slot 1; slot 6 is 5 ahead, which becomes -2, so it holds row 6.
inline int block_row_of(int s, int l, int R) {
  int G = R / 2;
  int i = l % R;
  int d = s - i;
  if (d > G) d -= R;
  if (d < -G) d += R;
  return l + d;
}

// Partial sums may equal the bound but the final one must be below it. A NaN passes the early
// tests and fails the last, so it is never accepted. The terms are added in index order because
// another order could round differently.
inline bool three_part(const float* a, const float* b, int A, float d, float w, float& out) {
  for (int x = 0; x < A / 4; ++x) {
    float t = a[x] - b[x];
    d += t * t;
  }
  if (d > w) return false;
  for (int x = A / 4; x < A / 2; ++x) {
    float t = a[x] - b[x];
    d += t * t;
  }
  if (d > w) return false;
  for (int x = A / 2; x < A; ++x) {
    float t = a[x] - b[x];
    d += t * t;
  }
  out = d;
  return d < w;
}

// Block means are kept apart from the spectra and filtered on their own. Channel 0 alone drives
// matching; the groups it finds are applied to every channel.
struct Thr : StageIface {
  Common c;
  int C;
  std::vector<const float*> planes;
  std::vector<float*> est;
  std::vector<float> tc;
  const float* cw;
  int sparse;
  std::vector<std::vector<float>> spectra, mean, den;
  int U, A2;
  // pre and tpre must be set before scan, as compute_row builds the coefficient lists from them.
  bool pre = false;
  float tpre = 0;
  std::vector<std::vector<int>> lists;
  Thr(const Common& cc, int nch, std::vector<const float*> pl, std::vector<float*> es,
      std::vector<float> t, const float* cweights, int sp)
      : c(cc), C(nch), planes(pl), est(es), tc(t), cw(cweights), sparse(sp) {
    U = c.N - c.n + 1;
    A2 = c.n * c.n;
    spectra.resize(C);
    mean.resize(C);
    den.resize(C);
    for (int ch = 0; ch < C; ++ch) {
      spectra[ch].assign((size_t)c.R * std::max(U, 0) * A2, 0.f);
      mean[ch].assign((size_t)c.R * std::max(U, 0), 0.f);
      den[ch].assign((size_t)c.M * c.N, 0.f);
      for (int q = 0; q < c.M * c.N; ++q) est[ch][q] = 0;
    }
  }
  void compute_row(int x, int slot) override {
    const int n = c.n;
    std::vector<float> B(A2), S(A2);
    for (int ch = 0; ch < C; ++ch)
      for (int y = 0; y < U; ++y) {
        float total = 0;
        for (int r = 0; r < n; ++r)
          for (int cc = 0; cc < n; ++cc) {
            B[r * n + cc] = planes[ch][(x + r) + (y + cc) * c.M];
            total += B[r * n + cc];
          }
        float mn = c.kind == BIOR ? total * 0.015625f : total / (float)(n * n);
        for (int q = 0; q < A2; ++q) B[q] -= mn;
        fwd2d(c, B.data(), S.data());
        int p = slot * U + y;
        memcpy(&spectra[ch][(size_t)p * A2], S.data(), A2 * 4);
        mean[ch][p] = mn;
        if (pre && ch == 0) {
          if (lists.size() < (size_t)c.R * U) lists.resize((size_t)c.R * U);
          lists[p].clear();
          // Indices are listed in ascending order, which the merge in distance relies on. A
          // negative tpre lists every coefficient that is not NaN.
          for (int k = 0; k < A2; k++)
            if (S[k] > tpre || S[k] < -tpre) lists[p].push_back(k);
        }
      }
  }
  bool distance(int r, int p, float w, float& out) override {
    float dl = mean[0][r] - mean[0][p];
    float nf = (float)c.n;
    // A mean difference dl spread over n * n pixels adds dl² * n² to the squared distance: 0.1 at
    // n = 8 adds 0.64.
    float d = ((dl * dl) * nf) * nf;
    if (pre) {
      const float* Sr = &spectra[0][(size_t)r * A2];
      const float* Sp = &spectra[0][(size_t)p * A2];
      auto& Lr = lists[r];
      auto& Lp = lists[p];
      size_t i = 0, j = 0;
      // An unlisted coefficient counts as zero. For lists {1, 4} and {4, 9}, the merge adds Sr[1]²
      // and (Sr[4] - Sp[4])², then the bound is tested, and the tail adds Sp[9]².
      while (i < Lr.size() && j < Lp.size()) {
        int a = Lr[i], cc = Lp[j];
        if (a == cc) {
          float t = Sr[a] - Sp[a];
          d += t * t;
          i++;
          j++;
        } else if (a < cc) {
          d += Sr[a] * Sr[a];
          i++;
        } else {
          d += Sp[cc] * Sp[cc];
          j++;
        }
      }
      if (d > w) return false;
      for (; i < Lr.size(); i++) d += Sr[Lr[i]] * Sr[Lr[i]];
      for (; j < Lp.size(); j++) d += Sp[Lp[j]] * Sp[Lp[j]];
      out = d;
      return d < w;
    }
    return three_part(&spectra[0][(size_t)r * A2], &spectra[0][(size_t)p * A2], A2, d, w, out);
  }
  int filter(const std::vector<int>& mem, int K, int l, int i) override {
    (void)i;
    const int n = c.n;
    int next = c.step;
    for (int ch = 0; ch < C; ++ch) {
      std::vector<float> gs(K * A2), gb(K * A2 + 64), gm(K), dc(K), scr(std::max(K, A2) + 64),
          w(A2);
      std::vector<uint8_t> kept(A2, 0);
      for (int k = 0; k < A2; ++k) {
        for (int m = 0; m < K; ++m) gb[m] = spectra[ch][(size_t)mem[m] * A2 + k];
        g_fwd(c, gb.data(), &gs[k * K], K);
      }
      for (int m = 0; m < K; ++m) gm[m] = mean[ch][mem[m]];
      g_fwd(c, gm.data(), dc.data(), K);
      float t = tc[ch];
      // Starts at 1 for dc[0], which is never thresholded; this also keeps 1 / retained finite.
      int retained = 1;
      for (int k = 0; k < A2; ++k) {
        float tk = t * cw[k];
        for (int j = 0; j < K; ++j) {
          float x = gs[k * K + j];
          if (-tk < x && x < tk)
            gs[k * K + j] = 0;
          else {
            kept[k] = 1;
            retained++;
          }
        }
      }
      // A mean over n * n pixels carries 1/n of the noise deviation of an orthonormal coefficient,
      // so its threshold shrinks by n.
      float tm = c.kind == BIOR ? t * 0.125f : t / (float)n;
      for (int e = 1; e < K; ++e) {
        float x = dc[e];
        if (-tm < x && x < tm)
          dc[e] = 0;
        else
          retained++;
      }
      g_inv(c, dc.data(), gm.data(), K);
      // A sparse group allows a longer jump, which still leaves neighbouring reference blocks
      // overlapping by one column. Each channel overwrites next, so the last channel decides.
      next = retained < sparse ? (c.kind == BIOR ? 7 : n - 1) : c.step;
      for (int k = 0; k < A2; ++k) {
        if (kept[k]) {
          g_inv(c, &gs[k * K], scr.data(), K);
          for (int m = 0; m < K; ++m) gb[m * A2 + k] = scr[m];
        } else
          for (int m = 0; m < K; ++m) gb[m * A2 + k] = 0;
      }
      // From here gs holds pixel blocks of A2 values per member, no longer K values per
      // coefficient.
      for (int m = 0; m < K; ++m) inv2d(c, &gb[m * A2], &gs[m * A2]);
      // Groups with fewer surviving coefficients weigh more: 20 retained gives 0.05, 5 gives 0.2.
      float inv = 1.0f / (float)retained;
      for (int k = 0; k < A2; ++k) w[k] = c.kaiser[k] * inv;
      for (int m = 0; m < K; ++m) {
        int q = mem[m];
        int x = block_row_of(q / U, l, c.R), y = q % U;
        for (int a = 0; a < n; ++a)
          for (int b = 0; b < n; ++b) {
            // The filtered mean goes back in before clipping, since the range 0 to 1 applies to
            // full pixel values.
            float v = gs[m * A2 + a * n + b] + gm[m];
            if (v > 1) v = 1;
            if (v < 0) v = 0;
            est[ch][(x + a) + (y + b) * c.M] += v * w[a * n + b];
            den[ch][(x + a) + (y + b) * c.M] += w[a * n + b];
          }
      }
    }
    return next;
  }
  // Run once, after scan. It needs a positive weight at every pixel, which requires a step of at
  // most n.
  void finish() {
    for (int ch = 0; ch < C; ++ch)
      for (int q = 0; q < c.M * c.N; ++q) est[ch][q] = est[ch][q] / den[ch][q];
  }
};

// Keeps two spectra per block, basic and noisy, with the mean left in. The basic one sets the
// gains, and the noisy one is what gets filtered.
struct Wie : StageIface {
  Common c;
  int C;
  std::vector<const float*> noisy, basic;
  std::vector<float*> est;
  std::vector<float> s2;
  bool noisy_ref;
  std::vector<std::vector<float>> bs, ns, den;
  int U, A2;
  Wie(const Common& cc, int nch, std::vector<const float*> nz, std::vector<const float*> bz,
      std::vector<float*> es, std::vector<float> v, bool nr)
      : c(cc), C(nch), noisy(nz), basic(bz), est(es), s2(v), noisy_ref(nr) {
    U = c.N - c.n + 1;
    A2 = c.n * c.n;
    bs.resize(C);
    ns.resize(C);
    den.resize(C);
    for (int ch = 0; ch < C; ++ch) {
      bs[ch].assign((size_t)c.R * std::max(U, 0) * A2, 0.f);
      ns[ch].assign((size_t)c.R * std::max(U, 0) * A2, 0.f);
      den[ch].assign((size_t)c.M * c.N, 0.f);
      for (int q = 0; q < c.M * c.N; ++q) est[ch][q] = 0;
    }
  }
  void compute_row(int x, int slot) override {
    const int n = c.n;
    std::vector<float> B(A2), S(A2);
    for (int ch = 0; ch < C; ++ch)
      for (int y = 0; y < U; ++y) {
        int p = slot * U + y;
        for (int r = 0; r < n; ++r)
          for (int cc = 0; cc < n; ++cc) B[r * n + cc] = basic[ch][(x + r) + (y + cc) * c.M];
        fwd2d(c, B.data(), S.data());
        memcpy(&bs[ch][(size_t)p * A2], S.data(), A2 * 4);
        for (int r = 0; r < n; ++r)
          for (int cc = 0; cc < n; ++cc) B[r * n + cc] = noisy[ch][(x + r) + (y + cc) * c.M];
        fwd2d(c, B.data(), S.data());
        memcpy(&ns[ch][(size_t)p * A2], S.data(), A2 * 4);
      }
  }
  // noisy_ref swaps only the reference's spectrum; candidates are always taken from the basic
  // image.
  bool distance(int r, int p, float w, float& out) override {
    const float* a = noisy_ref ? &ns[0][(size_t)r * A2] : &bs[0][(size_t)r * A2];
    return three_part(a, &bs[0][(size_t)p * A2], A2, 0.0f, w, out);
  }
  int filter(const std::vector<int>& mem, int K, int l, int i) override {
    (void)i;
    const int n = c.n;
    for (int ch = 0; ch < C; ++ch) {
      std::vector<float> bg(K * A2), ng(K * A2), v(K + 64), sp(K * A2), scr(std::max(K, A2) + 64),
          w(A2), Y(K * A2);
      for (int k = 0; k < A2; ++k) {
        for (int m = 0; m < K; ++m) v[m] = bs[ch][(size_t)mem[m] * A2 + k];
        g_fwd(c, v.data(), &bg[k * K], K);
        for (int m = 0; m < K; ++m) v[m] = ns[ch][(size_t)mem[m] * A2 + k];
        g_fwd(c, v.data(), &ng[k * K], K);
      }
      // A tiny positive start keeps 1 / E finite when every gain is zero. With R = 39 and n = 8 it
      // is about 9.7e-34.
      float E = (float)(c.R * A2 * c.R) * 1e-38f;
      float ss = s2[ch];
      for (int k = 0; k < A2; ++k)
        for (int j = 0; j < K; ++j) {
          float b = bg[k * K + j];
          float bb = b * b;
          // The gain nears 1 where the basic coefficient dominates the noise: b = 0.2 with ss =
          // 0.01 gives 0.04 / 0.05 = 0.8 and adds 0.64 to E. Dividing by E later favours groups
          // with small gains.
          float gg = bb / (ss + bb);
          ng[k * K + j] = ng[k * K + j] * gg;
          E = gg * gg + E;
        }
      for (int k = 0; k < A2; ++k) {
        g_inv(c, &ng[k * K], scr.data(), K);
        for (int m = 0; m < K; ++m) sp[m * A2 + k] = scr[m];
      }
      for (int m = 0; m < K; ++m) inv2d(c, &sp[m * A2], &Y[m * A2]);
      float inv = 1.0f / E;
      for (int k = 0; k < A2; ++k) w[k] = c.kaiser[k] * inv;
      for (int m = 0; m < K; ++m) {
        int q = mem[m];
        int x = block_row_of(q / U, l, c.R), y = q % U;
        for (int a = 0; a < n; ++a)
          for (int b = 0; b < n; ++b) {
            float val = Y[m * A2 + a * n + b];
            if (val > 1) val = 1;
            if (val < 0) val = 0;
            est[ch][(x + a) + (y + b) * c.M] += val * w[a * n + b];
            den[ch][(x + a) + (y + b) * c.M] += w[a * n + b];
          }
      }
    }
    // The column step never changes here, unlike in Thr.
    return c.step;
  }
  void finish() {
    for (int ch = 0; ch < C; ++ch)
      for (int q = 0; q < c.M * c.N; ++q) est[ch][q] = est[ch][q] / den[ch][q];
  }
};

}  // namespace literal
