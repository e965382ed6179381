// A slow, plain rendering of the video stages, one step at a time and with no
// shortcut (no summed windows, no lanes, no cached spectra): frame loop,
// reference walk, matching, merging and the two group filters. Nothing is
// shared with the engine but the Haar pair, so the engine can be compared
// with it bit for bit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "haar1d.h"

namespace literal {

// Runs one denoising stage over a video held as consecutive frames. For each reference block,
// run() collects similar blocks from a window of NF frames, sorts them into a group of K, filters
// the group's spectrum and adds the weighted blocks back to the frames they came from. The output
// vector holds the weighted sums until a frame leaves the window, when it is divided by its weight
// plane. The second stage matches on the basic estimate and needs it filled beforehand. The order
// of the float additions is part of the result, so loops cannot be reordered freely.
struct Case {
  // Pixel (x, y) of a frame is at x + y * M. NF must be odd and at most T, since the window starts
  // on the first NF frames and the reference walks from its first slot to its last. Each window
  // frame has NB match slots. N2 caps the group, which is cut to 32 in any case.
  int M, N, T, n, step, N2, r, g, NF, NB;
  // tau is an exclusive limit on a block's summed squared difference; beta is subtracted from it
  // or added to it to steer which frames supply matches.
  float tau, beta, sigma, threshold_factor;
  int sparse;
  bool bound_at_threshold;  // earlier generation: a frame's search starts at tau
  // The two videos hold T frames of M * N values. Tm and Pm are n x n matrices, and weights has
  // one threshold scale per 2-D coefficient.
  std::vector<float> noisy, basic, Tm, Pm, weights;
  std::vector<double> window;
  // Entry K - 1 points to a K x K matrix. Set both tables or neither: only fwd_group is tested
  // before either is used. The forward matrix is read at s + j * K, the inverse at s * K + j.
  const float* const* fwd_group = nullptr;  // null: Haar
  const float* const* inv_group = nullptr;
};

inline float min_of(float a, float b) { return b < a ? b : a; }

// Returns the estimate; `wiener` selects the second stage.
inline std::vector<float> run(const Case& c, bool wiener) {
  const int M = c.M, N = c.N, T = c.T, n = c.n, NF = c.NF, NB = c.NB, L = NB * NF;
  // A and U count the block positions along x and y. They drop below 1 when a frame is smaller
  // than a block, so the mask size is clamped and the loops then do nothing.
  const int A = M - n + 1, U = N - n + 1, Q = n * n;
  const size_t F = static_cast<size_t>(M) * N;
  std::vector<float> out(F * T, 0.0f);
  if (T < 1) return out;
  // Only NF weight planes exist for T frames; they rotate with the window.
  std::vector<float> planes(F * NF, 0.0f);
  std::vector<const float*> in(NF), bas(NF);
  std::vector<float*> num(NF), pl(NF);
  const float* match_video = wiener ? c.basic.data() : c.noisy.data();
  for (int s = 0; s < NF; ++s) {
    in[s] = c.noisy.data() + s * F;
    bas[s] = match_video + s * F;
    num[s] = out.data() + s * F;
    pl[s] = planes.data() + s * F;
  }
  std::vector<float> dist(L);
  std::vector<int> px(L, 0), py(L, 0), frame(L), biased(L), count(NF);
  std::vector<uint32_t> code(L, 0);
  std::vector<int> mask_used(std::max(A, 0) * std::max(U, 0), 0);
  std::vector<uint32_t> mask_code(mask_used.size());

  auto pix = [&](const float* fr, int x, int y) { return fr[x + static_cast<size_t>(y) * M]; };
  // Rows b are summed in two halves with a test between them. Squares cannot lower d, so leaving
  // early when d > w never changes the answer. A candidate equal to the bound is refused.
  auto distance = [&](const float* Rf, int x0, int y0, const float* Qf, int x, int y, float d0,
                      float w, float& d) {
    d = d0;
    for (int b = 0; b < n / 2; ++b)
      for (int a = 0; a < n; ++a) {
        float e = pix(Rf, x0 + a, y0 + b) - pix(Qf, x + a, y + b);
        d = d + e * e;
      }
    if (d > w) return false;
    for (int b = n / 2; b < n; ++b)
      for (int a = 0; a < n; ++a) {
        float e = pix(Rf, x0 + a, y0 + b) - pix(Qf, x + a, y + b);
        d = d + e * e;
      }
    return d < w;
  };
  // The slots of frame s lie NF apart and run from worst to best. The newcomer replaces the worst
  // and moves up past larger distances: 5 put into 9, 7, 4 gives 5, 7, 4 and then 7, 5, 4. On a
  // tie it stays behind the earlier entry.
  auto insert = [&](int s, float d, int x, int y, bool with_code, uint32_t cd, int max_swaps) {
    int k = 0;
    int i = s;
    dist[i] = d;
    px[i] = x;
    py[i] = y;
    if (with_code) code[i] = cd;
    while (k < max_swaps && dist[s + (k + 1) * NF] > dist[s + k * NF]) {
      int a = s + k * NF, b = s + (k + 1) * NF;
      std::swap(dist[a], dist[b]);
      std::swap(px[a], px[b]);
      std::swap(py[a], py[b]);
      std::swap(code[a], code[b]);
      ++k;
    }
  };
  auto bound_for = [&](int s) { return c.bound_at_threshold ? c.tau : min_of(dist[s], c.tau); };
  // Transforms along the second block index first, then along the first; inverse2d goes the other
  // way round. Sums start from the first product instead of zero, and that grouping has to stay
  // for equal bits.
  auto forward2d = [&](const float* B, float* S) {
    std::vector<float> X(Q);
    for (int a = 0; a < n; ++a)
      for (int cc = 0; cc < n; ++cc) {
        float acc = B[a * n] * c.Tm[cc];
        for (int b = 1; b < n; ++b) acc += B[a * n + b] * c.Tm[cc + b * n];
        X[a * n + cc] = acc;
      }
    for (int r = 0; r < n; ++r)
      for (int cc = 0; cc < n; ++cc) {
        float acc = c.Tm[r] * X[cc];
        for (int a = 1; a < n; ++a) acc += c.Tm[r + a * n] * X[a * n + cc];
        S[r * n + cc] = acc;
      }
  };
  auto inverse2d = [&](const float* S, float* Y) {
    std::vector<float> Z(Q);
    for (int a = 0; a < n; ++a)
      for (int cc = 0; cc < n; ++cc) {
        float acc = S[cc] * c.Pm[a * n];
        for (int k = 1; k < n; ++k) acc += S[k * n + cc] * c.Pm[k + a * n];
        Z[a * n + cc] = acc;
      }
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        float acc = Z[a * n] * c.Pm[b * n];
        for (int k = 1; k < n; ++k) acc += Z[a * n + k] * c.Pm[k + b * n];
        Y[a * n + b] = acc;
      }
  };
  // v may be overwritten, because the Haar inverse scales its coefficients in place. Callers pass
  // either a scratch vector or a row they do not read again.
  auto along = [&](bool inverse, float* v, float* o, int K) {
    if (!c.fwd_group) {
      if (inverse)
        inv1DHaar(v, o, K);
      else
        for1DHaar(v, o, K);
      return;
    }
    const float* Mx = inverse ? c.inv_group[K - 1] : c.fwd_group[K - 1];
    for (int s = 0; s < K; ++s) {
      float acc = inverse ? Mx[s * K] * v[0] : v[0] * Mx[s];
      for (int j = 1; j < K; ++j) acc += inverse ? Mx[s * K + j] * v[j] : v[j] * Mx[s + j * K];
      o[s] = acc;
    }
  };

  const int half = NF >> 1;
  int cur = -1, column_step = c.step;
  for (int t = 0; t < T; ++t) {
    // With NF = 5 and T = 10, cur climbs 0, 1, 2 for t = 0 to 2, the window slides for t = 3 to 7
    // while cur stays 2, and cur ends on 3 and 4.
    if (half < t && t < T - half) {
      // The plane of the departing frame was cleared when that frame was divided at the end of the
      // previous pass, so it can go straight to the frame entering the window.
      float* kept = pl[0];
      for (int s = 0; s <= NF - 2; ++s) {
        in[s] = in[s + 1];
        bas[s] = bas[s + 1];
        num[s] = num[s + 1];
        pl[s] = pl[s + 1];
      }
      in[NF - 1] += F;
      bas[NF - 1] += F;
      num[NF - 1] += F;
      pl[NF - 1] = kept;
    } else {
      cur = cur + 1;
    }
    // Starting one short of the step makes position 0 a reference, and the last position is forced
    // in. With step 3 and A = 8 the references are 0, 3, 6 and 7.
    int k = c.step - 1;
    for (int x0 = 0; x0 < A; ++x0) {
      k = k + 1;
      if (!(k >= c.step || x0 == A - 1)) continue;
      k = 0;
      if (U < 1) continue;
      int m = column_step - 1;
      for (int y0 = 0; y0 < U; ++y0) {
        m = m + 1;
        if (!(m >= column_step || y0 == U - 1)) continue;
        // Matching.
        const int cs = cur;
        // This value marks an empty slot. Positions and codes are not cleared, and a frame without
        // matches still passes what its best slot holds to the next search.
        for (int i = 0; i < L; ++i) dist[i] = 1073741824.0f;
        float run_bound = c.tau;
        for (int x = std::max(x0 - c.r, 0); x <= std::min(x0 + c.r, A - 1); ++x)
          for (int y = std::max(y0 - c.r, 0); y <= std::min(y0 + c.r, U - 1); ++y) {
            if (x == x0 && y == y0) continue;
            // The two bounds differ only if tau exceeds the empty-slot value: the plain form then
            // stops at that value, while run_bound lets distances up to tau in.
            float w = c.bound_at_threshold ? run_bound : bound_for(cs);
            float d;
            if (distance(bas[cs], x0, y0, bas[cs], x, y, 0.0f, w, d)) {
              // At most NB - 2 swaps keep the best slot free for the reference block itself.
              insert(cs, d, x, y, false, 0, NB - 2);
              run_bound = min_of(dist[cs], c.tau);
            }
          }
        // The reference gets a distance far below the others, so sorting puts it last and it
        // becomes group member 0.
        dist[cs + (NB - 1) * NF] = -1024.0f;
        px[cs + (NB - 1) * NF] = x0;
        py[cs + (NB - 1) * NF] = y0;
        std::vector<int> order;
        // Frames are searched outwards from the reference, so the neighbour nb already has its
        // matches. For cs = 2 and NF = 5 the order is 1, 0, 3, 4.
        for (int f = cs - 1; f >= 0; --f) order.push_back(f);
        for (int f = cs + 1; f < NF; ++f) order.push_back(f);
        for (int f : order) {
          const int nb = f < cs ? f + 1 : f - 1;
          const int e = nb + (NB - 1) * NF;
          std::vector<int> cx, cy;
          // Clips the rectangle to valid positions and lists each one once; where two rectangles
          // overlap, the first one's code stays. The y loop is outermost, and this order decides
          // ties.
          auto gather = [&](long long xl, long long xh, long long yl, long long yh, uint32_t cd) {
            xl = std::max(xl, 0LL);
            xh = std::min(xh, static_cast<long long>(A - 1));
            yl = std::max(yl, 0LL);
            yh = std::min(yh, static_cast<long long>(U - 1));
            for (long long y = yl; y <= yh; ++y)
              for (long long x = xl; x <= xh; ++x) {
                const size_t q = static_cast<size_t>(x) * U + y;
                if (mask_used[q]) continue;
                mask_used[q] = 1;
                mask_code[q] = cd;
                cx.push_back(static_cast<int>(x));
                cy.push_back(static_cast<int>(y));
              }
          };
          const bool far = f < cs - 1 || f > cs + 1;
          if (!far) {
            // nb is the reference frame in this branch, so slot e holds x0 and y0. The code stores
            // the search centre, x in the low 16 bits and y in the high 16.
            const int xe = px[e], ye = py[e];
            gather(xe - c.r, xe + c.r, ye - c.r, ye + c.r,
                   static_cast<uint32_t>(ye) * 65536u + static_cast<uint32_t>(xe));
            gather(x0, x0, y0, y0, static_cast<uint32_t>(y0) * 65536u + static_cast<uint32_t>(x0));
          } else {
            const int row0 = static_cast<int>(code[e] & 0xFFFFu);
            const int col0 = static_cast<int>(code[e] >> 16);
            // Continues the motion in a straight line: a centre at 10 whose match was found at 13
            // puts the next centre at 16.
            const int xp = 2 * px[e] - row0, yp = 2 * py[e] - col0;
            gather(static_cast<long long>(xp) - c.g, static_cast<long long>(xp) + c.g,
                   static_cast<long long>(yp) - c.g, static_cast<long long>(yp) + c.g,
                   static_cast<uint32_t>(yp) * 65536u + static_cast<uint32_t>(xp));
            gather(x0 - 1, x0 + 1, y0 - 1, y0 + 1,
                   static_cast<uint32_t>(y0) * 65536u + static_cast<uint32_t>(x0));
          }
          float run_b = c.tau;
          for (size_t i = 0; i < cx.size(); ++i) {
            // A block at the reference's own position in a frame two or more away starts at -beta,
            // so it wins over slightly closer matches elsewhere.
            const float d0 = far && cx[i] == x0 && cy[i] == y0 ? -c.beta : 0.0f;
            float w = c.bound_at_threshold ? run_b : bound_for(f);
            float d;
            const size_t q = static_cast<size_t>(cx[i]) * U + cy[i];
            if (distance(bas[cs], x0, y0, bas[f], cx[i], cy[i], d0, w, d)) {
              insert(f, d, cx[i], cy[i], true, mask_code[q], NB - 1);
              run_b = min_of(dist[f], c.tau);
            }
            // Clearing only the visited positions leaves the mask empty for the next frame without
            // a pass over the whole array.
            mask_used[q] = 0;
          }
        }
        // Grouping.
        for (int s = 0; s < NF; ++s)
          for (int kk = 0; kk < NB; ++kk) frame[s + kk * NF] = s;
        // Insertion sort of the combined list into descending order, so the best entries sit at
        // the end and empty slots move to the front. Frame numbers travel along, since a slot
        // index no longer tells the frame.
        for (int i = L - 2; i >= 0; --i) {
          int j = i;
          while (j < L - 1 && dist[j + 1] > dist[j]) {
            std::swap(dist[j], dist[j + 1]);
            std::swap(px[j], px[j + 1]);
            std::swap(py[j], py[j + 1]);
            std::swap(code[j], code[j + 1]);
            std::swap(frame[j], frame[j + 1]);
            ++j;
          }
        }
        std::fill(biased.begin(), biased.end(), 0);
        std::fill(count.begin(), count.end(), 0);
        // The reference counts as accepted but not in count, so the first other match from its own
        // frame also goes in without a penalty.
        int accepted = 1;
        while (true) {
          if (accepted >= std::min(c.N2, L)) break;
          int p = L - 1 - accepted;
          if (!(dist[p] < c.tau)) break;
          const int f = frame[p];
          if (count[f] == 0) {
            count[f]++;
            accepted++;
          } else if (biased[p]) {
            count[f]++;
            accepted++;
          } else {
            biased[p] = 1;
            // A further match from the same frame pays beta once and is placed again. With 50, 30,
            // 20, 10 and beta = 15, the 20 becomes 35 and moves behind the 30, which is tried
            // next; 35 must still be below tau later.
            dist[p] = dist[p] + c.beta;
            while (p > 0 && dist[p] > dist[p - 1]) {
              std::swap(dist[p], dist[p - 1]);
              std::swap(px[p], px[p - 1]);
              std::swap(py[p], py[p - 1]);
              std::swap(frame[p], frame[p - 1]);
              std::swap(biased[p], biased[p - 1]);
              --p;
            }
          }
        }
        // Cuts the group to a power of two, as the Haar pair requires; 13 accepted blocks give K =
        // 8 and the five worst are dropped.
        int K = 1;
        if (accepted >= 32)
          K = 32;
        else if (accepted >= 16)
          K = 16;
        else if (accepted >= 8)
          K = 8;
        else if (accepted >= 4)
          K = 4;
        else if (accepted >= 2)
          K = 2;
        std::vector<int> ms(K), mx(K), my(K);
        for (int j = 0; j < K; ++j) {
          ms[j] = frame[L - 1 - j];
          mx[j] = px[L - 1 - j];
          my[j] = py[L - 1 - j];
        }
        // Filtering.
        std::vector<float> blocks(static_cast<size_t>(K) * Q), weight(Q);
        std::vector<float> B(Q), v(32), o(32);
        int next = c.step;
        if (!wiener) {
          std::vector<float> S(static_cast<size_t>(K) * Q), G(static_cast<size_t>(K) * Q),
              FS(static_cast<size_t>(K) * Q, 0.0f);
          std::vector<int> kept(Q, 0);
          for (int j = 0; j < K; ++j) {
            for (int a = 0; a < n; ++a)
              for (int b = 0; b < n; ++b) B[a * n + b] = pix(in[ms[j]], mx[j] + a, my[j] + b);
            forward2d(B.data(), &S[j * Q]);
          }
          for (int i = 0; i < Q; ++i) {
            for (int j = 0; j < K; ++j) v[j] = S[j * Q + i];
            along(false, v.data(), &G[i * K], K);
          }
          const float tt = c.threshold_factor * c.sigma;
          // Starting at 1 counts one more than the survivors, so three survivors give a weight of
          // 1/4.
          float retained = 1.0f;
          for (int i = 0; i < Q; ++i) {
            const float ti = tt * c.weights[i];
            for (int j = 0; j < K; ++j) {
              float& x = G[i * K + j];
              // The very first coefficient is kept whatever its size. The limits are exclusive, so
              // a value equal to ti survives.
              if (i * K + j != 0 && -ti < x && x < ti) {
                x = 0.0f;
              } else {
                kept[i] = 1;
                retained = retained + 1.0f;
              }
            }
          }
          // A group with few survivors lets the next reference lie n - 1 positions on instead of
          // step.
          next = retained < static_cast<float>(c.sparse) ? n - 1 : c.step;
          for (int i = 0; i < Q; ++i) {
            // Rows without a survivor are skipped; their part of FS is already zero.
            if (!kept[i]) continue;
            along(true, &G[i * K], o.data(), K);
            for (int j = 0; j < K; ++j) FS[j * Q + i] = o[j];
          }
          for (int j = 0; j < K; ++j) inverse2d(&FS[j * Q], &blocks[j * Q]);
          const float rr = 1.0f / retained;
          // The product is formed in double and rounded to float once; a float product could
          // differ in the last bit.
          for (int i = 0; i < Q; ++i)
            weight[i] = static_cast<float>(static_cast<double>(rr) * c.window[i]);
        } else {
          std::vector<float> SB(static_cast<size_t>(K) * Q), SN(SB), GB(SB), GN(SB), FS(SB);
          std::vector<float> B2(Q);
          for (int j = 0; j < K; ++j) {
            for (int a = 0; a < n; ++a)
              for (int b = 0; b < n; ++b) {
                B[a * n + b] = pix(bas[ms[j]], mx[j] + a, my[j] + b);
                B2[a * n + b] = pix(in[ms[j]], mx[j] + a, my[j] + b);
              }
            forward2d(B.data(), &SB[j * Q]);
            forward2d(B2.data(), &SN[j * Q]);
          }
          for (int i = 0; i < Q; ++i) {
            for (int j = 0; j < K; ++j) v[j] = SB[j * Q + i];
            along(false, v.data(), &GB[i * K], K);
            for (int j = 0; j < K; ++j) v[j] = SN[j * Q + i];
            along(false, v.data(), &GN[i * K], K);
          }
          const float s2 = c.sigma * c.sigma;
          float E = 0.0f;
          for (int i = 0; i < Q; ++i)
            for (int j = 0; j < K; ++j) {
              const float b = GB[i * K + j];
              const float bb = b * b;
              // The gain comes from the basic estimate and is applied to the noisy spectrum. With
              // sigma = 1 and b = 2 it is 4 / 5 = 0.8, and E grows by 0.64.
              const float gg = bb / (s2 + bb);
              GN[i * K + j] = gg * GN[i * K + j];
              E = E + gg * gg;
            }
          for (int i = 0; i < Q; ++i) {
            along(true, &GN[i * K], o.data(), K);
            for (int j = 0; j < K; ++j) FS[j * Q + i] = o[j];
          }
          for (int j = 0; j < K; ++j) inverse2d(&FS[j * Q], &blocks[j * Q]);
          // E is zero when the gains vanish; using 1 instead keeps the division finite.
          if (E == 0.0f) E = 1.0f;
          const float rr = 1.0f / E;
          for (int i = 0; i < Q; ++i)
            weight[i] = static_cast<float>(static_cast<double>(rr) * c.window[i]);
        }
        for (int j = 0; j < K; ++j)
          for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b) {
              float x = blocks[j * Q + a * n + b];
              // Each block is limited to 0 to 1 before it is weighted, so overshoot in one block
              // cannot leak into the average.
              if (x > 1.0f) x = 1.0f;
              if (x < 0.0f) x = 0.0f;
              const size_t q = (mx[j] + a) + static_cast<size_t>(my[j] + b) * M;
              num[ms[j]][q] += x * weight[a * n + b];
              pl[ms[j]][q] += weight[a * n + b];
            }
        column_step = next;
        // Restarting the count here puts the next reference the newly chosen step away from this
        // one.
        m = 0;
      }
    }
    // No later group can reach the first window frame, so its sums become pixels now and its plane
    // is emptied for reuse. With NF = 5 and T = 10 this finishes frames 0 to 4 at t = 2 to 6.
    if (half - 1 < t && t < T - half - 1) {
      for (size_t q = 0; q < F; ++q) {
        num[0][q] = num[0][q] / pl[0][q];
        pl[0][q] = 0.0f;
      }
    } else if (t == T - 1) {
      // The frames still in the window are finished together after the last reference frame.
      for (int s = 0; s < NF; ++s)
        for (size_t q = 0; q < F; ++q) num[s][q] = num[s][q] / pl[s][q];
    }
  }
  return out;
}

}  // namespace literal
