// A slow, plain version of the sharpening stage: the ring with its write and
// band-top slots, the reference walk, both searches one candidate at a time,
// the best list with its exchanges, the group filter with alpha-rooting and
// variance weights, every routine's transforms and block-size forms. The
// engine, built for speed, must agree with it to the bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "bior15_2level_8.h"
#include "bior15_8.h"
#include "haar1d.h"
#include "sharpen_routines.h"

namespace literal_sharpen {

using cofil::sharpen::SharpenParams;
using cofil::sharpen::SharpenVariant;

struct Shape {
  enum Tx { MATRIX, BIOR3, BIOR2 } tx;
  int fixed;  // 0, 7 or 8: the block-size forms
  // Selects the caller's group matrices in place of the Haar transform, and with them a different
  // form of the threshold tests.
  bool cells;
  // Distances then use only the coefficients listed as large, taking the others as 0.
  bool prefilter;
};

inline Shape shape_of(SharpenVariant v) {
  using V = SharpenVariant;
  switch (v) {
    case V::kGeneral:
      return {Shape::MATRIX, 0, false, false};
    case V::kSize7:
      return {Shape::MATRIX, 7, false, false};
    case V::kSize8:
      return {Shape::MATRIX, 8, false, false};
    case V::kBior15:
      return {Shape::BIOR3, 8, false, false};
    case V::kBior15TwoLevel:
      return {Shape::BIOR2, 8, false, false};
    case V::kAny1D:
      return {Shape::MATRIX, 0, true, false};
    case V::kAny1D8:
      return {Shape::MATRIX, 8, true, false};
    case V::kThr2D:
      return {Shape::MATRIX, 0, false, true};
    case V::kThr2D8:
      return {Shape::MATRIX, 8, false, true};
    case V::kAny1DThr2D:
      return {Shape::MATRIX, 0, true, true};
    case V::kAny1DThr2D8:
      return {Shape::MATRIX, 8, true, true};
  }
  // Reached only for a value that is no enumerator. The empty braces give MATRIX, 0, false, false,
  // the same shape as kGeneral.
  return {};
}

// Returns the M x N estimate and leaves P.estimate unwritten, so a caller can compare the two.
// Float operations keep a fixed order and fixed rounding points throughout, because regrouping a
// sum or product can change its last bits.
inline std::vector<float> run(const SharpenParams& P, SharpenVariant variant) {
  const Shape sh = shape_of(variant);
  const int M = P.M, N = P.N, N1 = P.block_size, N2 = P.max_group_size;
  const int r = P.search_radius, Ns = 2 * r + 1, g = P.predict_radius, h = P.full_search_period;
  // H and W count block positions, not pixels: M = 10 with 8 x 8 blocks gives H = 3. S is the
  // number of coefficients in a block.
  const int H = M - N1 + 1, W = N - N1 + 1, S = N1 * N1;
  const float* T = P.fwd_block_transform;
  const float* Pm = P.inv_block_transform;
  const float* cw = P.coeff_weights;
  const float T3 = P.threshold_factor * P.sigma;
  const float tp = P.prefilter_factor * P.sigma;
  const float a = P.sharpen_exponent;

  std::vector<float> num(M * N, 0.0f), den(M * N, 0.0f);
  // The ring holds the spectra of 2r + 1 block rows. A block's position is slot * W + column, and
  // the same position indexes mean_ring, mark, visited and lists.
  std::vector<float> ring(Ns * W * S), mean_ring(Ns * W);
  // A list record is a count followed by up to S coefficient indexes. Both are bytes, so with the
  // prefilter S must not exceed 255, which means blocks of at most 15 x 15.
  std::vector<uint8_t> mark(Ns * W), visited(Ns * W, 0), lists(Ns * W * (S + 1));
  std::vector<int> best_pos(N2, 0);
  // Entry 0 is the worst match and the distances fall towards the end. The last entry is kept for
  // the reference block.
  std::vector<float> best_d(N2);

  auto Tm = [&](int x, int y) { return T[x + y * N1]; };
  auto Pmat = [&](int x, int y) { return Pm[x + y * N1]; };

  // Transforms block row i into slot s, replacing whatever row the slot held.
  auto compute_row = [&](int i, int s) {
    for (int j = 0; j < W; ++j) {
      std::vector<float> B(S), X(S), Sp(S);
      float sum = 0.0f;
      for (int u = 0; u < N1; ++u)
        for (int v = 0; v < N1; ++v) {
          const double px = P.noisy[(i + u) + (j + v) * M];
          B[u * N1 + v] = static_cast<float>(px);
          // The running sum is rounded to float after every addition. A sum kept in double would
          // give other last bits.
          sum = static_cast<float>(static_cast<double>(sum) + px);
        }
      float mean;
      if (sh.fixed == 8)
        mean = sum * 0.015625f;
      else if (sh.fixed == 7)
        mean = sum / 49.0f;
      else
        mean = sum / static_cast<float>(N1 * N1);
      // The mean is removed here and filtered on its own path (dc), then added back after the
      // inverse transform.
      for (int k = 0; k < S; ++k) B[k] = B[k] - mean;
      if (sh.tx == Shape::MATRIX) {
        // Two passes give T * B * transpose(T): first along the rows of the block, then along its
        // columns.
        for (int u = 0; u < N1; ++u)
          for (int v = 0; v < N1; ++v) {
            float acc = 0.0f;
            for (int k = 0; k < N1; ++k) acc += B[u * N1 + k] * Tm(v, k);
            X[u * N1 + v] = acc;
          }
        for (int u = 0; u < N1; ++u)
          for (int v = 0; v < N1; ++v) {
            float acc = 0.0f;
            for (int k = 0; k < N1; ++k) acc += Tm(u, k) * X[k * N1 + v];
            Sp[u * N1 + v] = acc;
          }
      } else if (sh.tx == Shape::BIOR3) {
        for (int u = 0; u < 8; ++u) forBior15Row(&B[u * 8], &X[u * 8]);
        for (int v = 0; v < 8; ++v) forBior15Col(&X[v], &Sp[v]);
      } else {
        for (int u = 0; u < 8; ++u) forBior15L2Row(&B[u * 8], &X[u * 8]);
        for (int v = 0; v < 8; ++v) forBior15L2Col(&X[v], &Sp[v]);
      }
      const int pos = s * W + j;
      std::copy(Sp.begin(), Sp.end(), ring.begin() + pos * S);
      mean_ring[pos] = mean;
      // The slot now holds a new block, so a mark left by the old one must not make the reference
      // walk skip it.
      mark[pos] = 0;
      if (sh.prefilter) {
        uint8_t* rec = &lists[pos * (S + 1)];
        int n = 0;
        // Indexes are stored in ascending order, which the merge in distance relies on. A value
        // equal to the threshold is not listed, nor is NaN; with a negative tp and a positive
        // weight, every other value is.
        for (int k = 0; k < S; ++k)
          if (Sp[k] > tp * cw[k] || Sp[k] < cw[k] * (-tp)) rec[1 + n++] = static_cast<uint8_t>(k);
        rec[0] = static_cast<uint8_t>(n);
      }
    }
  };

  // Accepts the candidate when its distance is strictly below the worst entry.
  auto distance = [&](int p, int q, float& d) {
    // On a rejection d may be a partial sum, so callers use it only when the result is true.
    const float w0 = best_d[0];
    const float* Xp = &ring[p * S];
    const float* Xq = &ring[q * S];
    const float dm = mean_ring[p] - mean_ring[q];
    if (sh.prefilter) {
      // The means were taken out of the spectra, so their share, S times the squared difference,
      // is added separately.
      d = (static_cast<float>(S) * dm) * dm;
      if (d > w0) return false;
      const uint8_t* A = &lists[p * (S + 1)];
      const uint8_t* Bq = &lists[q * (S + 1)];
      int i = 1, j = 1;
      // Merges the two ascending lists, counting an index found in one list only against 0. Lists
      // {1, 4} and {4, 6} add Xp[1] squared, the squared difference at 4 and, after the loop,
      // Xq[6] squared.
      while (i <= A[0] && j <= Bq[0]) {
        if (A[i] == Bq[j]) {
          d += (Xp[A[i]] - Xq[A[i]]) * (Xp[A[i]] - Xq[A[i]]);
          ++i;
          ++j;
        } else if (A[i] > Bq[j]) {
          d += Xq[Bq[j]] * Xq[Bq[j]];
          ++j;
        } else {
          d += Xp[A[i]] * Xp[A[i]];
          ++i;
        }
      }
      if (d > w0) return false;
      for (; i <= A[0]; ++i) d += Xp[A[i]] * Xp[A[i]];
      for (; j <= Bq[0]; ++j) d += Xq[Bq[j]] * Xq[Bq[j]];
      return d < w0;
    }
    if (sh.fixed == 7)
      d = (dm * dm) * 49.0f;
    else if (sh.fixed == 8)
      d = (dm * dm) * 64.0f;
    else
      d = (static_cast<float>(S) * dm) * dm;
    // The sum is checked after a quarter and a half of the coefficients: 16 and 32 of 64. Squares
    // never lower d, so an early exit rejects nothing the full sum would accept. A tie or NaN
    // passes these exits but fails the final strict test.
    const int Q = S / 4, R = S / 2;
    if (d > w0) return false;
    for (int k = 0; k < Q; ++k) d += (Xp[k] - Xq[k]) * (Xp[k] - Xq[k]);
    if (d > w0) return false;
    for (int k = Q; k < R; ++k) d += (Xp[k] - Xq[k]) * (Xp[k] - Xq[k]);
    if (d > w0) return false;
    for (int k = R; k < S; ++k) d += (Xp[k] - Xq[k]) * (Xp[k] - Xq[k]);
    return d < w0;
  };

  // Overwrites the worst entry and moves the new one towards the better end. At most N2 - 2
  // exchanges keep it out of the last entry. With N2 = 4 and a threshold of 9, entering 5 and then
  // 7 gives 9, 7, 5, 9. On equal distances the newcomer stays on the worse side.
  auto enter = [&](float d, int q) {
    best_d[0] = d;
    best_pos[0] = q;
    int i = 0, exchanges = 0;
    while (exchanges < N2 - 2 && best_d[i] < best_d[i + 1]) {
      std::swap(best_d[i], best_d[i + 1]);
      std::swap(best_pos[i], best_pos[i + 1]);
      ++i;
      ++exchanges;
    }
  };

  // For K = 8, levels 0 and 1 get factor 1, levels 2 and 3 get cw[3], and 4 to 7 get cw[7]. The
  // weights therefore need 8 entries even when a block has fewer coefficients.
  auto level_factor = [&](int t, int K) {
    if (K <= 2 || t < K / 4) return 1.0f;
    return t < K / 2 ? cw[3] : cw[7];
  };

  // Each filtered group sets this anew for the references after it, and the value carries over
  // into the next reference row.
  int column_step = P.step;
  int prev_K = 0;
  auto filter = [&](int K, int l, int cur) {
    std::vector<int> mem(K);
    // Reverses the best list: member 0 is the reference, followed by the matches in order of
    // growing distance.
    for (int m = 0; m < K; ++m) mem[m] = best_pos[N2 - 1 - m];
    const float* F = sh.cells ? P.fwd_group_tables[K - 1] : nullptr;
    const float* I = sh.cells ? P.inv_group_tables[K - 1] : nullptr;
    std::vector<float> gs(K * S), gb(K * S), means(K), dc(K), v(K), out(K);
    auto forward1d = [&](std::vector<float>& in, float* o) {
      if (!sh.cells) {
        std::vector<float> copy = in;
        for1DHaar(copy.data(), o, K);
        return;
      }
      for (int t = 0; t < K; ++t) {
        float acc = 0.0f;
        for (int m = 0; m < K; ++m) acc += in[m] * F[t + m * K];
        o[t] = acc;
      }
    };
    auto inverse1d = [&](const float* in, float* o) {
      if (!sh.cells) {
        std::vector<float> copy(in, in + K);
        inv1DHaar(copy.data(), o, K);
        return;
      }
      for (int w = 0; w < K; ++w) {
        float acc = 0.0f;
        for (int j = 0; j < K; ++j) acc += in[j] * I[j + w * K];
        o[w] = acc;
      }
    };
    // In gs the K group values of one coefficient lie together, so the group transform runs on
    // contiguous data.
    for (int k = 0; k < S; ++k) {
      for (int m = 0; m < K; ++m) v[m] = ring[mem[m] * S + k];
      forward1d(v, &gs[k * K]);
    }
    for (int m = 0; m < K; ++m) means[m] = mean_ring[mem[m]];
    forward1d(means, dc.data());

    // Records whether any group value of coefficient k survived; if none did, its inverse
    // transform is replaced by zeros.
    std::vector<uint8_t> kept(S, 0);
    // Starts at 1 for dc[0], which is never thresholded.
    float retained = 1.0f;
    for (int k = 0; k < S; ++k)
      for (int t = 0; t < K; ++t) {
        float& x = gs[k * K + t];
        bool keep;
        if (sh.cells) {
          // Both forms keep a value exactly at the threshold but differ on NaN: this one keeps it,
          // while the Haar form fails both comparisons and sets it to 0.
          keep = !((-T3) * cw[k] < x && x < T3 * cw[k]);
        } else {
          const float tau = t < K / 4 ? T3 * cw[k] : (T3 * level_factor(t, K)) * cw[k];
          keep = x <= -tau || x >= tau;
        }
        if (keep) {
          kept[k] = 1;
          retained += 1.0f;
        } else {
          x = 0.0f;
        }
      }
    // A block mean is the DC coefficient of an orthonormal transform divided by N1, so its
    // threshold is divided likewise.
    const float tm = sh.fixed == 8   ? T3 * 0.125f
                     : sh.fixed == 7 ? T3 / 7.0f
                                     : T3 / static_cast<float>(N1);
    for (int t = 1; t < K; ++t) {
      bool keep;
      if (sh.cells) {
        keep = !(-tm < dc[t] && dc[t] < tm);
      } else {
        const float tau = tm * level_factor(t, K);
        keep = dc[t] <= -tau || dc[t] >= tau;
      }
      if (keep)
        retained += 1.0f;
      else
        dc[t] = 0.0f;
    }
    // A group with few retained values makes the walk advance by N1 - 1 columns instead of P.step.
    column_step = static_cast<float>(P.sparse_count_threshold) <= retained ? P.step : N1 - 1;

    // When dc[0] is not above 0 the group stays unsharpened and its weight comes from the retained
    // count. This also keeps powf away from a zero or negative base.
    float variance = retained;
    if (dc[0] > 0.0f) {
      const float n1 = sh.fixed ? static_cast<float>(sh.fixed) : static_cast<float>(N1);
      for (int t = 0; t < K; ++t) dc[t] = dc[t] * n1;
      const float D = dc[0];
      // root maps a positive c to D * (c / D)^a, and a negative one symmetrically. With a = 0.5
      // and D = 4, G is 2 and c = 1 becomes 2.
      const float G = D * powf(D, -a);
      // A and B carry the squared derivatives of the rooted value with respect to D and c, giving
      // its first-order variance. For a = 0.5, D = 4 and c = 1 the term is 1 + 0.0625. For a = 1
      // it is 1 up to rounding, so variance again counts the retained values.
      const float A = (1.0f - a) * (1.0f - a) * powf(D, a * (-2.0f));
      const float B = a * a * powf(D, a * (-2.0f) + 2.0f);
      variance = 1.0f;
      auto root = [&](float& c) {
        if (c > 0.0f) {
          const float p = powf(c, a);
          variance += p * p * (B / (c * c) + A);
          c = p * G;
        } else if (c < 0.0f) {
          const float p = powf(-c, a);
          variance += p * p * (B / (c * c) + A);
          c = -p * G;
        }
      };
      for (int i = 1; i < K * S; ++i) root(gs[i]);
      for (int t = 1; t < K; ++t) root(dc[t]);
      // Returns dc from coefficient scale to block means, undoing the multiplication by n1.
      for (int t = 0; t < K; ++t) dc[t] = sh.fixed == 8 ? dc[t] * 0.125f : dc[t] / n1;
    }

    // From here means holds the filtered block means, no longer the noisy ones.
    inverse1d(dc.data(), means.data());
    for (int k = 0; k < S; ++k) {
      if (kept[k]) {
        inverse1d(&gs[k * K], out.data());
        // The layout changes here from one coefficient across the group to one whole block after
        // another, as the inverse block transform needs.
        for (int t = 0; t < K; ++t) gb[t * S + k] = out[t];
      } else {
        for (int t = 0; t < K; ++t) gb[t * S + k] = 0.0f;
      }
    }
    for (int t = 0; t < K; ++t) {
      const float* Sm = &gb[t * S];
      // The spectra now live in gb, so gs is reused for the pixels of the restored blocks.
      float* E = &gs[t * S];
      std::vector<float> X(S);
      if (sh.tx == Shape::MATRIX) {
        for (int u = 0; u < N1; ++u)
          for (int v2 = 0; v2 < N1; ++v2) {
            float acc = 0.0f;
            for (int k = 0; k < N1; ++k) acc += Pmat(k, u) * Sm[k * N1 + v2];
            X[u * N1 + v2] = acc;
          }
        for (int u = 0; u < N1; ++u)
          for (int v2 = 0; v2 < N1; ++v2) {
            float acc = 0.0f;
            for (int k = 0; k < N1; ++k) acc += X[u * N1 + k] * Pmat(k, v2);
            E[u * N1 + v2] = acc;
          }
      } else if (sh.tx == Shape::BIOR3) {
        // Columns come before rows, the reverse of the forward order.
        for (int v2 = 0; v2 < 8; ++v2) invBior15Col(Sm + v2, &X[v2]);
        for (int u = 0; u < 8; ++u) invBior15Row(&X[u * 8], E + u * 8);
      } else {
        for (int v2 = 0; v2 < 8; ++v2) invBior15L2Col(Sm + v2, &X[v2]);
        for (int u = 0; u < 8; ++u) invBior15L2Row(&X[u * 8], E + u * 8);
      }
    }
    const float inv = 1.0f / variance;
    std::vector<float> wgt(S);
    for (int k = 0; k < S; ++k)
      wgt[k] = static_cast<float>(static_cast<double>(inv) * P.kaiser_window[k]);
    for (int t = 0; t < K; ++t) {
      const int q = mem[t], s = q / W, c = q % W;
      // Turns the slot back into an image row, correcting for the ring's wrap. With r = 2, cur = 4
      // and s = 1 the difference is -3, so adding Ns = 5 gives row l + 2.
      int row = l + (s - cur);
      if (s - cur > r) row -= Ns;
      if (cur - s > r) row += Ns;
      for (int u = 0; u < N1; ++u)
        for (int v2 = 0; v2 < N1; ++v2) {
          float value = gs[t * S + u * N1 + v2] + means[t];
          if (value > 1.0f)
            value = 1.0f;
          else if (value < 0.0f)
            value = 0.0f;
          const int px = (row + u) + (c + v2) * M;
          num[px] += value * wgt[u * N1 + v2];
          den[px] += wgt[u * N1 + v2];
        }
    }
  };

  // Loads the first r block rows; the main loop adds row l + r before it handles row l. This needs
  // r to be at most H.
  for (int x = 0; x < r; ++x) compute_row(x, x);
  int write_slot = r, band_top = r, cur = 0;
  int row_counter = P.step - 1;
  for (int l = 0; l < H; ++l) {
    // After a load, the next slot to overwrite is also the top of the band. Near the bottom there
    // is nothing left to load, so only band_top advances and write_slot stays as the end of the
    // band.
    if (l < H - r) {
      compute_row(l + r, write_slot);
      write_slot = write_slot == 2 * r ? 0 : write_slot + 1;
      band_top = write_slot;
    } else {
      band_top = band_top == 2 * r ? 0 : band_top + 1;
    }
    ++row_counter;
    // The last block row is used whatever the step, so that the bottom pixels are covered.
    if (row_counter >= P.step || l == H - 1) {
      row_counter = 0;
      prev_K = 0;
      int col_counter = column_step - 1;
      for (int j = 0; j < W; ++j) {
        ++col_counter;
        if (!(col_counter >= column_step || j == W - 1)) continue;
        col_counter = 0;
        const int ref = cur * W + j;
        // Integer halves apply: with r = 3, rows and columns 0 and 1 are never skipped. The column
        // counter is already reset, so a skipped block still uses up its step.
        if (P.skip_grouped && mark[ref] && l > r / 2 && j > r / 2) continue;
        for (int i = 0; i < N2; ++i) best_d[i] = P.match_threshold;
        // The period counts columns, not references: with a step of 3 and h = 2, columns 0 and 6
        // get the full search and column 3 the predictive one.
        if (j % h == 0) {
          const int up = std::min(r, l), down = std::min(r + 1, H - l);
          for (int off = -up; off < down; ++off) {
            int s = cur + off;
            if (s < 0) s += Ns;
            if (s >= Ns) s -= Ns;
            for (int y = std::max(j - r, 0); y < std::min(j + r + 1, W); ++y) {
              const int q = s * W + y;
              float d;
              if (q != ref && distance(ref, q, d)) enter(d, q);
            }
          }
        } else if (prev_K > 0) {
          // Candidates are collected before any is entered, because enter overwrites best_pos,
          // which still holds the previous group here.
          std::vector<int> cand;
          for (int m = 0; m < prev_K; ++m) {
            const int q = best_pos[N2 - 1 - m], s = q / W, c = q % W;
            int start = std::max(s - g, 0), end = std::min(s + g + 1, Ns);
            // Both seams cut the window (a slot past either is outside the band).
            if (1 <= write_slot - s && write_slot - s <= g) end = write_slot;
            if (0 <= s - band_top && s - band_top < g) start = band_top;
            // The window is centred on the previous member's column moved on by the current step,
            // as the reference itself has moved.
            for (int y = std::max(c + column_step - g, 0);
                 y <= std::min(c + column_step + g, W - 1); ++y)
              for (int sl = start; sl < end; ++sl) {
                const int pos = sl * W + y;
                // Windows of nearby members overlap; without this flag a block could enter the
                // group twice. The flags are cleared below for the next reference.
                if (!visited[pos]) {
                  visited[pos] = 1;
                  cand.push_back(pos);
                }
              }
          }
          for (int q : cand) {
            visited[q] = 0;
            float d;
            if (q != ref && distance(ref, q, d)) enter(d, q);
          }
        }
        // The reference takes the reserved entry, so a group has at least one block even if no
        // candidate passes the threshold.
        best_d[N2 - 1] = 0.0f;
        best_pos[N2 - 1] = ref;
        int c = 1;
        // Counts the reference and the matches below the threshold. Unfilled entries still hold
        // the threshold, so their stale positions are not read.
        if (!(N2 < 2 || best_d[N2 - 2] >= P.match_threshold)) {
          c = 2;
          while (c < N2 && best_d[N2 - 1 - c] < P.match_threshold) ++c;
        }
        // The group is cut to a power of two, at most 64: 13 usable blocks give K = 8 and the five
        // worst are dropped.
        int K = 1;
        while (K < 64 && 2 * K <= c) K *= 2;
        if (P.skip_grouped)
          for (int m = 0; m < K; ++m) mark[best_pos[N2 - 1 - m]] = 1;
        filter(K, l, cur);
        prev_K = K;
      }
    }
    // Moves for every block row, including rows without references, to stay in step with the
    // loads.
    cur = cur == 2 * r ? 0 : cur + 1;
  }
  // Each pixel needs a covering block with nonzero weight, as 0 / 0 would give NaN.
  for (int p = 0; p < M * N; ++p) num[p] = num[p] / den[p];
  return num;
}

}  // namespace literal_sharpen
