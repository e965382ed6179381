// Spatio-temporal block matching for one reference block: a full search in the
// current frame, then every other frame of the window searched in windows that
// follow the motion found in the frame searched just before it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define COFIL_VIDEO_AVX 1
#endif

#include "best_lists.h"
#include "clipped_span.h"
#include "position_code.h"
#include "video_params.h"
#include "wide_forms.h"

namespace cofil::video {

// The distance of a candidate block Q to the reference block R (n x n, in
// M-row frames) is a sum of squared differences, block columns outer and rows
// inner, from a start value. A candidate whose first half of the columns
// already exceeds the bound is rejected; it is accepted only strictly below
// the bound.
template <int kN>
class TemporalMatcher {
 public:
  TemporalMatcher(const VideoParams& p, const MatchRules& rules)
      : n_(kN ? kN : p.block_size),
        M_(static_cast<size_t>(p.M)),
        A_(p.M - n_ + 1),
        U_(p.N - n_ + 1),
        NF_(p.temporal_window),
        NB_(p.best_per_frame),
        tau_(p.match_threshold),
        beta_(p.same_frame_bias),
        r_(std::max(0, p.search_radius)),
        g_(std::max(0, p.predict_radius)),
        first_bound_(rules.bound_starts_at_threshold ? tau_ : std::min(kDistanceInit, tau_)),
        lists_(NF_, NB_) {
    const size_t positions = A_ > 0 && U_ > 0 ? static_cast<size_t>(A_) * U_ : 0;
    visited_.assign(positions, 0);
    candidates_.reserve(positions);
  }

  BestLists& lists() { return lists_; }

  // Fills every slot's list for the reference (x0, y0) of slot c; frames[s]
  // is the frame matched in slot s.
  void match(const float* const* frames, int c, int x0, int y0) {
    BestLists& l = lists_;
    std::fill(l.dist.begin(), l.dist.end(), kDistanceInit);
    const float* R = frames[c] + x0 + static_cast<size_t>(y0) * M_;

    // A candidate's distance does not depend on the bound, so the distances
    // of the whole window are summed first, eight block rows at a time; the
    // bound tests and insertions then follow in the search order.
    const auto [x_lo, x_hi] = clipped_span(x0, r_, A_);
    const auto [y_lo, y_hi] = clipped_span(y0, r_, U_);
    const int rows = x_hi - x_lo + 1;  // at least the reference's own row
    halves_.resize(static_cast<size_t>(rows) * (y_hi - y_lo + 1));
    fulls_.resize(halves_.size());
    for (int y = y_lo; y <= y_hi; ++y) {
      const size_t at = static_cast<size_t>(y - y_lo) * rows;
      run_distances(R, frames[c], x_lo, y, rows, nullptr, &halves_[at], &fulls_[at]);
    }
    sum_jobs(R);

    float bound = first_bound_;
    for (int x = x_lo; x <= x_hi; ++x) {
      for (int y = y_lo; y <= y_hi; ++y) {
        if (x == x0 && y == y0) continue;
        offer(c, static_cast<size_t>(y - y_lo) * rows + (x - x_lo), x, y, nullptr, NB_ - 2, bound);
      }
    }
    mark_reference(c, x0, y0);
    search_others(frames, R, c, x0, y0);
  }

 private:
  struct Candidate {
    int32_t x, y;
    uint32_t code;
  };

  static constexpr int kLanes = 8;
  // Groups of eight lanes summed together.
  static constexpr int kJobsAtOnce = 6;

  // Eight neighbouring block rows of one block column waiting for their sums.
  struct Job {
    const float* Q;
    float* half_out;
    float* full_out;
    int first;  // index in half_out of lane 0 (lanes outside 0 ... run - 1 are dropped)
    int run;
    float start[kLanes], half[kLanes], full[kLanes];
  };

  void mark_reference(int c, int x0, int y0) {
    BestLists& l = lists_;
    const int ref = l.best(c);
    l.dist[ref] = kReferenceMarker;
    l.x[ref] = x0;
    l.y[ref] = y0;
  }

  void search_others(const float* const* frames, const float* R, int c, int x0, int y0) {
    for (int f = c - 1; f >= 0; --f) search_other(frames, R, c, f, f + 1, x0, y0);
    for (int f = c + 1; f < NF_; ++f) search_other(frames, R, c, f, f - 1, x0, y0);
  }

  // Distances of the blocks at block rows x ... x + run - 1 of column y,
  // each from its own start value (0 when start is null). Block rows x and
  // x + 1 lie one element apart, so eight of them share every load of the
  // reference; a run is covered by groups of eight rows inside the frame,
  // the last of which may overlap the one before or reach past the run (the
  // extra rows' sums are not kept). The groups wait in jobs_ until
  // sum_jobs(), which sums several at a time.
  void run_distances(const float* R, const float* frame, int x, int y, int run, const float* start,
                     float* half_out, float* full_out) {
    if (run < kLanes / 2 || A_ < kLanes) {
      for (int k = 0; k < run; ++k)
        scalar_distances(R, block(frame, x + k, y), start ? start[k] : 0.0f, half_out + k,
                         full_out + k);
      return;
    }
    for (int k = 0; k < run; k += kLanes) {
      const int first = std::min(x + k, A_ - kLanes);
      Job job;
      job.Q = block(frame, first, y);
      job.half_out = half_out;
      job.full_out = full_out;
      job.first = first - x;
      job.run = run;
      for (int j = 0; j < kLanes; ++j) {
        const int at = first + j - x;
        job.start[j] = start && at >= 0 && at < run ? start[at] : 0.0f;
      }
      jobs_.push_back(job);
    }
  }

  // The sums of every waiting group, into the places run_distances named.
  void sum_jobs(const float* R) {
    size_t i = 0;
#if defined(COFIL_VIDEO_AVX)
    if (avx2_forms()) {
      for (; i + kJobsAtOnce <= jobs_.size(); i += kJobsAtOnce)
        lane_distances_avx<kJobsAtOnce>(R, &jobs_[i]);
      for (; i < jobs_.size(); ++i) lane_distances_avx<1>(R, &jobs_[i]);
    }
#endif
    for (; i < jobs_.size(); ++i)
      lane_distances(R, jobs_[i].Q, jobs_[i].start, jobs_[i].half, jobs_[i].full);
    for (const Job& job : jobs_) {
      for (int j = 0; j < kLanes; ++j) {
        const int at = job.first + j;
        if (at < 0 || at >= job.run) continue;
        job.half_out[at] = job.half[j];
        job.full_out[at] = job.full[j];
      }
    }
    jobs_.clear();
  }

  // The candidate whose sums stand at index `at` of halves_ and fulls_ goes
  // into slot's list unless its first half already exceeds the bound or its
  // distance is not strictly below it; an insertion tightens the bound to the
  // list's worst entry, never above the threshold.
  void offer(int slot, size_t at, int x, int y, const uint32_t* code, int max_swaps, float& bound) {
    if (halves_[at] > bound) return;
    const float d = fulls_[at];
    if (!(d < bound)) return;
    BestLists& l = lists_;
    l.insert(slot, d, x, y, code, max_swaps);
    bound = std::min(l.dist[l.index(slot, 0)], tau_);
  }

  // d plus the squared differences of block columns b_lo ... b_hi - 1.
  float column_sums(const float* R, const float* Q, float d, int b_lo, int b_hi) const {
    const int n = kN ? kN : n_;
    for (int b = b_lo; b < b_hi; ++b)
      for (int a = 0; a < n; ++a) {
        const float e = R[a + b * M_] - Q[a + b * M_];
        d = d + e * e;
      }
    return d;
  }

  const float* block(const float* frame, int x, int y) const {
    return frame + x + static_cast<size_t>(y) * M_;
  }

  // Block rows cx - h ... cx + h and columns cy - h ... cy + h inside the
  // frame, columns outer and rows inner; each position once per frame, with
  // the code of the first window that reached it.
  void gather(int64_t cx, int64_t cy, int h, uint32_t code) {
    const int64_t x_lo = std::max<int64_t>(cx - h, 0), x_hi = std::min<int64_t>(cx + h, A_ - 1);
    const int64_t y_lo = std::max<int64_t>(cy - h, 0), y_hi = std::min<int64_t>(cy + h, U_ - 1);
    for (int64_t y = y_lo; y <= y_hi; ++y) {
      for (int64_t x = x_lo; x <= x_hi; ++x) {
        uint8_t& mark = visited_[static_cast<size_t>(x) * U_ + y];
        if (mark) continue;
        mark = 1;
        // Field by field into the list: a whole entry built aside and copied
        // would be read back before its parts are written out.
        Candidate& q = candidates_.emplace_back();
        q.x = static_cast<int32_t>(x);
        q.y = static_cast<int32_t>(y);
        q.code = code;
      }
    }
  }

  void search_other(const float* const* frames, const float* R, int c, int f, int neighbour, int x0,
                    int y0) {
    BestLists& l = lists_;
    const int e = l.best(neighbour);
    const bool far = f - c >= 2 || c - f >= 2;
    candidates_.clear();
    const uint32_t ref_code = position_code(x0, y0);
    if (!far) {
      gather(l.x[e], l.y[e], r_, position_code(l.x[e], l.y[e]));
      gather(x0, y0, 0, ref_code);
    } else {
      const BlockPoint pc = predicted_centre({l.x[e], l.y[e]}, decoded_position(l.code[e]));
      gather(pc.fast, pc.slow, g_, position_code(pc.fast, pc.slow));
      gather(x0, y0, 1, ref_code);
    }
    // Gathering goes down block columns, so the list holds runs of block
    // rows one element apart: their distances are summed eight at a time.
    const size_t count = candidates_.size();
    halves_.resize(count);
    fulls_.resize(count);
    starts_.resize(count);
    for (size_t k = 0; k < count; ++k) starts_[k] = start_of(candidates_[k], far, x0, y0);
    for (size_t i = 0; i < count;) {
      const size_t run = run_length(i);
      const Candidate& q = candidates_[i];
      run_distances(R, frames[f], q.x, q.y, static_cast<int>(run), &starts_[i], &halves_[i],
                    &fulls_[i]);
      i += run;
    }
    sum_jobs(R);

    for (const Candidate& q : candidates_) visited_[static_cast<size_t>(q.x) * U_ + q.y] = 0;
    float bound = first_bound_;
    for (size_t k = 0; k < count; ++k) {
      const Candidate& q = candidates_[k];
      offer(f, k, q.x, q.y, &q.code, NB_ - 1, bound);
    }
  }

  // How many candidates from i on are consecutive block rows of one block column.
  size_t run_length(size_t i) const {
    const Candidate& q = candidates_[i];
    size_t k = 1;
    while (i + k < candidates_.size() && candidates_[i + k].y == q.y &&
           candidates_[i + k].x == q.x + static_cast<int32_t>(k))
      ++k;
    return k;
  }

  // A farther frame's block at the reference's own position starts at minus
  // the bias.
  float start_of(const Candidate& q, bool far, int x0, int y0) const {
    return far && q.x == x0 && q.y == y0 ? -beta_ : 0.0f;
  }

  // Both partial sums of the blocks at Q, Q + 1, ... Q + 7 (consecutive block
  // rows): after the first half of the columns and after all of them.
  void lane_distances(const float* R, const float* Q, const float* start, float* half_out,
                      float* full_out) const {
    const int n = kN ? kN : n_;
#ifdef __SSE2__
    // Two registers of four lanes; every lane adds its own terms in order.
    __m128 lo = _mm_loadu_ps(start), hi = _mm_loadu_ps(start + 4);
    for (int b = 0; b < n; ++b) {
      if (b == n / 2) {
        _mm_storeu_ps(half_out, lo);
        _mm_storeu_ps(half_out + 4, hi);
      }
      const float* r = R + b * M_;
      const float* q = Q + b * M_;
      for (int a = 0; a < n; ++a) {
        const __m128 ra = _mm_set1_ps(r[a]);
        const __m128 e_lo = _mm_sub_ps(ra, _mm_loadu_ps(q + a));
        const __m128 e_hi = _mm_sub_ps(ra, _mm_loadu_ps(q + a + 4));
        lo = _mm_add_ps(lo, _mm_mul_ps(e_lo, e_lo));
        hi = _mm_add_ps(hi, _mm_mul_ps(e_hi, e_hi));
      }
    }
    _mm_storeu_ps(full_out, lo);
    _mm_storeu_ps(full_out + 4, hi);
#else
    for (int j = 0; j < kLanes; ++j)
      scalar_distances(R, Q + j, start[j], half_out + j, full_out + j);
#endif
  }

#if defined(COFIL_VIDEO_AVX)
  // lane_distances for C groups at once, eight lanes to a register: the same
  // operations lane by lane (no fused multiply-add), and the groups' sums are
  // independent, so they hide each other's addition latency.
  template <int C>
  __attribute__((target("avx"))) void lane_distances_avx(const float* R, Job* jobs) const {
    const int n = kN ? kN : n_;
    __m256 d[C];
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) d[c] = _mm256_loadu_ps(jobs[c].start);
    for (int b = 0; b < n; ++b) {
      if (b == n / 2) {
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c) _mm256_storeu_ps(jobs[c].half, d[c]);
      }
      const float* r = R + b * M_;
      const float* q[C];
#pragma GCC unroll 8
      for (int c = 0; c < C; ++c) q[c] = jobs[c].Q + b * M_;
      for (int a = 0; a < n; ++a) {
        const __m256 ra = _mm256_broadcast_ss(r + a);
#pragma GCC unroll 8
        for (int c = 0; c < C; ++c) {
          const __m256 e = _mm256_sub_ps(ra, _mm256_loadu_ps(q[c] + a));
          d[c] = _mm256_add_ps(d[c], _mm256_mul_ps(e, e));
        }
      }
    }
#pragma GCC unroll 8
    for (int c = 0; c < C; ++c) _mm256_storeu_ps(jobs[c].full, d[c]);
  }
#endif

  void scalar_distances(const float* R, const float* Q, float start, float* half_out,
                        float* full_out) const {
    const int n = kN ? kN : n_;
    *half_out = column_sums(R, Q, start, 0, n / 2);
    *full_out = column_sums(R, Q, *half_out, n / 2, n);
  }

  int n_;
  size_t M_;
  int A_, U_, NF_, NB_;
  float tau_, beta_;
  // Radii at least 0 (the gateways refuse a negative one), so the full search
  // holds at least the reference's own position. Windows are clipped to the
  // frame: in int around a centre inside it (the full search, the adjacent
  // frames), in 64 bits around a predicted centre, which may lie far outside.
  int r_, g_;
  float first_bound_;
  BestLists lists_;
  std::vector<uint8_t> visited_;
  std::vector<Candidate> candidates_;
  // Distances of the candidates being evaluated, after the first half of the
  // columns and in full.
  std::vector<float> halves_, fulls_;
  std::vector<float> starts_;  // the start value of each gathered candidate
  std::vector<Job> jobs_;
};

}  // namespace cofil::video
