// The reference scan shared by every still-image stage: the ring of block rows
// and its two cursors, the reference lattice, the best list, the full and the
// predictive search and the group-size rule. What a block costs to match and
// what happens to a group are the stage's business (see the Stage concept).
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "block_distance.h"
#include "clipped_span.h"
#include "ranked_candidates.h"

namespace cofil {

// The ring holds the block rows within search_radius of the current one:
// 2 * search_radius + 1, past the int range from radius 2^30 on.
constexpr long long ring_rows_for(int search_radius) { return 2LL * search_radius + 1; }

struct ScanParams {
  int M;  // image rows
  int N;  // image columns
  int block_size;
  int max_group_size;
  int step;
  long long ring_rows;  // ring_rows_for(search_radius)
  int predict_radius;
  int full_search_period;
  float match_threshold;
};

// Geometry the stages need to map ring positions back to the image.
struct RingGeometry {
  int block_rows;  // M - n + 1
  int block_cols;  // N - n + 1 (ring positions per slot)
  long long ring_rows;
  int radius;  // ring_rows / 2
  // The slots that ever hold a block row, the rows the stages store. A ring of
  // more rows than the image has keeps block row x in slot x (x mod ring_rows),
  // so its slots from block_rows on stay unused.
  int slots;

  RingGeometry(const ScanParams& p)
      : block_rows(p.M - p.block_size + 1),
        block_cols(p.N - p.block_size + 1),
        ring_rows(p.ring_rows),
        radius(static_cast<int>(p.ring_rows / 2)),
        slots(static_cast<int>(std::clamp<long long>(p.ring_rows, 0, std::max(block_rows, 0)))) {}

  // The slot of block row x (0 <= x < block_rows): x mod ring_rows, which is
  // x mod slots.
  int slot_of_row(int x) const { return x % slots; }

  // Block row of a ring slot while block row l is handled.
  int block_row_of_slot(int slot, int l) const {
    long long d = slot - slot_of_row(l);
    if (d > radius) d -= ring_rows;
    if (d < -radius) d += ring_rows;
    return static_cast<int>(l + d);
  }
};

// ring_rows · coeffs · ring_rows, the count the Wiener energy seed is scaled
// by, rounded once to single. For n x n blocks it passes the int range once
// ring_rows · n passes 46340; it is exact in 64 bits unsigned, since the
// gateways keep the radius within the image's block rows: ring_rows · n is at
// most 2·M·N + 1 < 2^32.
inline float ring_coefficient_count(long long ring_rows, int coeffs) {
  const uint64_t R = static_cast<uint64_t>(ring_rows);
  return static_cast<float>(R * static_cast<uint64_t>(coeffs) * R);
}

// Largest power of two not above the accepted count, capped at 64.
inline int group_size_for(int accepted) {
  int k = 1;
  while (k < 64 && 2 * k <= accepted) k *= 2;
  return k;
}

// Closest candidates so far, worst in slot 0; the last slot takes the reference.
class BestList {
 public:
  explicit BestList(int size) : distance_(size), position_(size, 0), size_(size) {}

  void reset(float init) { std::fill(distance_.begin(), distance_.end(), init); }
  float worst() const { return distance_[0]; }

  // Replaces the worst entry and moves it towards the best end past every
  // strictly larger distance (never past an equal one), short of the last slot.
  // The distances never rise towards the best end (every insertion keeps them
  // so), so the entries it passes are the leading run of those above d: they
  // are counted without a branch per entry and moved in one piece.
  void insert(float d, int p) {
    int s = 0;
    for (int k = 1; k <= size_ - 2; ++k) s += distance_[k] > d;
    std::copy(distance_.begin() + 1, distance_.begin() + 1 + s, distance_.begin());
    std::copy(position_.begin() + 1, position_.begin() + 1 + s, position_.begin());
    distance_[s] = d;
    position_[s] = p;
  }

  // The entries of a full search ranked apart, worst first (all but the last slot).
  void take(const RankedCandidates& ranked) {
    for (int s = 0; s < size_ - 1; ++s) {
      distance_[s] = ranked.distance(s);
      position_[s] = ranked.position(s);
    }
  }

  void set_reference(int p) {
    distance_[size_ - 1] = 0.0f;
    position_[size_ - 1] = p;
  }

  // The reference plus the run of entries below the threshold, best first.
  int accepted_count(float threshold) const {
    int n = 1;
    for (int s = size_ - 2; s >= 0; --s) {
      if (!(distance_[s] < threshold) || n >= size_) break;
      ++n;
    }
    return n;
  }

  // Member m of the group (member 0 is the reference).
  int member(int m) const { return position_[size_ - 1 - m]; }
  int size() const { return size_; }

 private:
  std::vector<float> distance_;
  std::vector<int> position_;
  int size_;
};

// Ring rows of a full-search window measured together. The bound of the
// first row serves the others' sums too (it is only higher), so more rows mean
// sums that are cut later; rows are added only until the window's runs give
// enough independent sums.
constexpr int kMatchRowsMax = 4;

inline int rows_at_once(int runs) {
  return std::clamp((kChainsAtOnce + runs - 1) / runs, 1, kMatchRowsMax);
}

// Room for the lanes of one full-search window: its runs of columns, for
// kMatchRowsMax rows. A window spans at most ring_rows block rows and columns,
// and no more than the image has (slots rows, block_cols columns).
struct LaneBuffers {
  explicit LaneBuffers(const RingGeometry& geo)
      : run_masks(std::min<long long>(geo.ring_rows, geo.block_cols) / kMatchLanes + 2),
        rows(static_cast<size_t>(geo.slots) + 2 * kMatchRowsMax),
        runs(run_masks.size() * kMatchRowsMax),
        run_rows(runs.size()),
        passes(runs.size()),
        partials(runs.size()) {}

  // The lanes to measure of each run of columns y0 ... y1; returns the number of runs.
  int set_columns(int y0, int y1) {
    const int first_run = y0 - y0 % kMatchLanes;
    int count = 0;
    for (int run = first_run; run <= y1; run += kMatchLanes) {
      int mask = 0;
      for (int j = 0; j < kMatchLanes; ++j)
        if (run + j >= y0 && run + j <= y1) mask |= 1 << j;
      run_masks[count++] = mask;
    }
    return count;
  }

  // Runs of `runs` columns from first_run for block rows rows[0 ... n - 1] (in
  // their ring slots), the rows next[0 ... n - 1] to be measured after them;
  // returns the number of runs.
  int set_runs(const RingGeometry& geo, const int* block_rows, const int* next, int n,
               int first_run, int runs) {
    int count = 0;
    for (int r = 0; r < n; ++r) {
      const int slot = geo.slot_of_row(block_rows[r]), next_slot = geo.slot_of_row(next[r]);
      for (int k = 0; k < runs; ++k) {
        this->runs[count] = {slot, first_run + k * kMatchLanes, next_slot};
        run_rows[count] = block_rows[r];
        passes[count++] = run_masks[k];
      }
    }
    return count;
  }

  std::vector<int> run_masks;
  // Block rows of a window in the order they are measured, and room for the
  // rows fetched ahead past the end.
  std::vector<int> rows;

  std::vector<LaneRun> runs;
  std::vector<int> run_rows;  // the block row of each run
  std::vector<int> passes;
  std::vector<LanePartials> partials;
};

// The full search over block rows x0 ... x1 and columns y0 ... y1. Its group
// is that of one candidate at a time in the search order (rows, then columns):
// the sums never fall (squares, weighted by non-negative weights), so it is the
// ranking of RankedCandidates, and the rows are measured from the reference's
// row l outwards (l, l + 1, l - 1, l + 2, ...), where the closest candidates
// mostly lie: the bound falls early and cuts most sums short. The arithmetic of
// neighbouring candidates runs side by side, runs of kMatchLanes columns of a
// few rows at once; lanes that fail the bound now fail every later, lower bound.
template <class Stage>
void full_search_nearest_first(Stage& stage, BestList& best, RankedCandidates& ranked,
                               LaneBuffers& buf, const RingGeometry& geo, int ref, int l, int x0,
                               int x1, int y0, int y1) {
  const int U = geo.block_cols;
  const int first_run = y0 - y0 % kMatchLanes;
  const int runs = buf.set_columns(y0, y1);
  const int step = rows_at_once(runs);
  int n = 0;
  buf.rows[n++] = l;
  for (int d = 1; l - d >= x0 || l + d <= x1; ++d) {
    if (l + d <= x1) buf.rows[n++] = l + d;
    if (l - d >= x0) buf.rows[n++] = l - d;
  }
  // The last batch fetches the first rows, where the next reference starts.
  for (int r = n; r < n + step; ++r) buf.rows[r] = buf.rows[r - n];
  ranked.reset(best.worst());
  for (int first = 0; first < n; first += step) {
    const int* rows = buf.rows.data() + first;
    const int count =
        buf.set_runs(geo, rows, rows + step, std::min(step, n - first), first_run, runs);
    stage.match_runs(ref, buf.runs.data(), count, ranked.worst(), buf.partials.data(),
                     buf.passes.data());
    for (int c = 0; c < count; ++c) {
      const int base = buf.runs[c].slot * U + buf.runs[c].run;
      // Place in the search order: block row by block row, then column.
      const int order_base = (buf.run_rows[c] - x0) * U + buf.runs[c].run;
      const LanePartials& lanes = buf.partials[c];
      for (int pass = buf.passes[c]; pass != 0; pass &= pass - 1) {
        const int j = __builtin_ctz(pass);
        const float d = lanes.part[2][j];
        if (base + j != ref && ranked.takes(d, order_base + j))
          ranked.insert(d, order_base + j, base + j);
      }
    }
  }
  ranked.sort();
  best.take(ranked);
}

// Whether a stage may pass over reference positions (see the Stage concept).
template <class Stage, class = void>
struct skips_references : std::false_type {};
template <class Stage>
struct skips_references<Stage,
                        std::void_t<decltype(std::declval<Stage&>().skip_reference(0, 0, 0))>>
    : std::true_type {};

// Stage concept:
//   void compute_row(int block_row, int slot);          fill one ring row
//   bool match(int ref, int cand, float bound, float& d); accept when d < bound
//   bool batched() const;                                whether match_runs serves
//   void match_runs(int ref, const LaneRun* runs, int count, float bound,
//                   LanePartials* out, int* pass);
//                        partial distances of the lanes of `count` runs of
//                        kMatchLanes columns, and in pass[c] the lanes of pass[c]
//                        that pass `bound` (lane_distances)
//   int filter_group(const int* members, int K, int l);   returns the next column step
//   optional: bool skip_reference(int ref, int l, int J); true passes over the
//                        reference at ring position ref (block row l, column J):
//                        no search and no group; the column counter restarts
// kShiftByColumnStep: the predictive windows move by the column step in force
// (the adaptive one) instead of the input step.
template <bool kShiftByColumnStep = false, class Stage>
void reference_scan(const ScanParams& p, Stage& stage) {
  const RingGeometry geo(p);
  const int A = geo.block_rows, U = geo.block_cols, G = geo.radius;
  const long long R = geo.ring_rows;
  const int N2 = p.max_group_size, g = p.predict_radius;
  if (A <= 0 || U <= 0) return;

  // Groups hold at most 64 blocks, and the 63 best candidates of a longer
  // list are those a list of 63 keeps (same ties), so a larger max_group_size
  // changes nothing but the memory.
  BestList best(std::min(N2, 64));
  std::vector<uint8_t> visited(p.full_search_period > 1 ? static_cast<size_t>(geo.slots) * U : 0,
                               0);
  // Each ring position enters the candidate list at most once per search (the
  // product is bounded by the positions before it is formed: it can pass 64 bits).
  const long long window = 2LL * std::max(g, 0) + 1;
  const long long positions = static_cast<long long>(geo.slots) * U;
  const long long cand_cap = window <= positions / window && N2 <= positions / (window * window)
                                 ? static_cast<long long>(N2) * window * window
                                 : positions;
  std::vector<int> candidates(p.full_search_period > 1 ? cand_cap : 0);
  int members[64];
  LaneBuffers lanes(geo);
  RankedCandidates ranked(best.size() - 1);

  // Slots run up to R - 1, past the int range for the widest rings; the
  // slots that hold rows do not (see RingGeometry::slots).
  for (int x = 0; x < G; ++x) stage.compute_row(x, x);
  long long fill_slot = G, oldest_slot = G;

  auto consider = [&](int ref, int cand) {
    float d;
    if (stage.match(ref, cand, best.worst(), d)) best.insert(d, cand);
  };

  int row_counter = p.step - 1;
  int col_step = p.step;
  for (int l = 0; l < A; ++l) {
    const int i = geo.slot_of_row(l);
    if (G <= A - 1 - l) {
      stage.compute_row(l + G, static_cast<int>(fill_slot));
      fill_slot = (fill_slot + 1) % R;
      oldest_slot = fill_slot;
    } else {
      oldest_slot = (oldest_slot + 1) % R;
    }
    ++row_counter;
    if (!(row_counter >= p.step || l == A - 1)) continue;
    row_counter = 0;

    int prev_group = 0;
    int col_counter = col_step - 1;
    for (int J = 0; J < U; ++J) {
      ++col_counter;
      if (!(col_counter >= col_step || J == U - 1)) continue;
      const int ref = i * U + J;
      if constexpr (skips_references<Stage>::value) {
        if (stage.skip_reference(ref, l, J)) {
          col_counter = 0;
          continue;
        }
      }
      best.reset(p.match_threshold);

      if (J % p.full_search_period == 0) {
        const auto [x0, x1] = clipped_span(l, G, A);
        const auto [y0, y1] = clipped_span(J, G, U);
        if (!stage.batched()) {
          for (int x = x0; x <= x1; ++x) {
            const int base = geo.slot_of_row(x) * U;
            for (int y = y0; y <= y1; ++y) {
              if (base + y != ref) consider(ref, base + y);
            }
          }
        } else {
          full_search_nearest_first(stage, best, ranked, lanes, geo, ref, l, x0, x1, y0, y1);
        }
      } else if (prev_group > 0) {
        int count = 0;
        const int shift = kShiftByColumnStep ? col_step : p.step;
        for (int m = 0; m < prev_group; ++m) {
          const int q = best.member(m), s = q / U, c = q % U;
          // Bounds in 64 bits, clipped to the ring: a radius or step near the
          // int range must not wrap them.
          const long long centre = static_cast<long long>(c) + shift;
          const int y0 = static_cast<int>(std::clamp<long long>(centre - g, 0, U));
          const int y1 = static_cast<int>(std::clamp<long long>(centre + g, -1, U - 1));
          long long a = std::clamp<long long>(static_cast<long long>(s) - g, 0, R);
          long long b = std::clamp<long long>(static_cast<long long>(s) + g + 1, 0, R);
          // The window stops at the ring's seams: rows not computed yet, or
          // already replaced by newer rows. Then it lies within the slots
          // that hold rows.
          if (0 < fill_slot - s && fill_slot - s <= g) b = fill_slot;
          if (0 <= s - oldest_slot && s - oldest_slot < g) a = oldest_slot;
          for (int y = y0; y <= y1; ++y) {
            for (int slot = static_cast<int>(a); slot < b; ++slot) {
              const int pos = slot * U + y;
              if (!visited[pos]) {
                visited[pos] = 1;
                candidates[count++] = pos;
              }
            }
          }
        }
        for (int e = 0; e < count; ++e) {
          const int pos = candidates[e];
          visited[pos] = 0;
          if (pos != ref) consider(ref, pos);
        }
      }

      best.set_reference(ref);
      const int K = group_size_for(best.accepted_count(p.match_threshold));
      for (int m = 0; m < K; ++m) members[m] = best.member(m);
      col_step = stage.filter_group(members, K, l);
      prev_group = K;
      col_counter = 0;
    }
  }
}

}  // namespace cofil
