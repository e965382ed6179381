// The block matcher: row-major slice copies, a window clipped and shifted
// inward at the borders, and a sorted list of the closest candidates.
#include "block_matcher.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "aligned_buffer.h"
#include "buffer_size.h"
#include "region_ops.h"
#include "vector_ops.h"

namespace cofil::group_tools {
namespace {

struct Range {
  int lo;
  int hi;
};

// 2w + 1 positions around c when they fit in 0 .. last, shifted inward at
// the borders; the whole range when it is shorter. Wide arithmetic keeps
// huge radii from overflowing.
Range window(int centre, int radius, int last) {
  const std::int64_t c = centre, w = radius, L = last;
  const std::int64_t lo = std::max<std::int64_t>(0, std::min(c - w, L - 2 * w));
  const std::int64_t hi = std::min(L, lo + 2 * w);
  return {static_cast<int>(lo), static_cast<int>(hi)};
}

bool passes_parity(int mode, int row, int col, int ref_row, int ref_col) {
  const bool row_differs = (row % 2) != (ref_row % 2);
  const bool col_differs = (col % 2) != (ref_col % 2);
  if (mode == 1) return !row_differs && !col_differs;
  if (mode == 2) return row_differs != col_differs;
  return true;
}

// The closest candidates so far, sorted by distance; slot 0 starts as the
// reference itself.
class MatchList {
 public:
  MatchList(int capacity, std::int32_t reference_index)
      : capacity_(capacity), distances_(capacity), indices_(capacity) {
    kernels::set_f32(1.0e38f, distances_.get(), capacity);
    zero_f32(reinterpret_cast<float*>(indices_.get()), capacity);
    distances_.get()[0] = 0.0f;
    indices_.get()[0] = reference_index;
  }

  // A new pair goes behind every stored pair of equal distance; each stored
  // pair farther than the one carried is exchanged with it, and the pair
  // carried past the last slot in use drops out.
  void insert(float distance, std::int32_t index) {
    if (count_ < capacity_) ++count_;
    float* d = distances_.get();
    std::int32_t* idx = indices_.get();
    for (int slot = 0; slot < count_; ++slot) {
      if (d[slot] > distance) {
        std::swap(d[slot], distance);
        std::swap(idx[slot], index);
      }
    }
  }

  bool full() const { return count_ == capacity_; }
  float last_distance() const { return distances_.get()[capacity_ - 1]; }

  void write(std::int32_t* table_column, float* distance_column) const {
    std::copy(indices_.get(), indices_.get() + count_, table_column);
    if (distance_column) std::copy(distances_.get(), distances_.get() + count_, distance_column);
  }

 private:
  int capacity_;
  int count_ = 1;
  AlignedBuffer<float> distances_;
  AlignedBuffer<std::int32_t> indices_;
};

struct Position {
  int row;
  int col;
  int slice;
};

class Matcher {
 public:
  Matcher(const MatchVolume& volume, const MatchSettings& settings)
      : volume_(volume), s_(settings), plane_(buffer_size(std::int64_t{volume.M} * volume.N)) {
    // Row-major copies, so that every block row read below is contiguous.
    for (int slice = 0; slice < volume.D; ++slice) {
      slices_.emplace_back(plane_);
      transpose_region_f32(volume.data + static_cast<std::ptrdiff_t>(slice) * plane_, 4 * volume.M,
                           slices_.back().get(), 4 * volume.N, {volume.M, volume.N});
    }
  }

  bool inside(const Position& p) const {
    return p.row <= volume_.M - s_.block_size && p.col <= volume_.N - s_.block_size;
  }

  void match(const Position& ref, std::int32_t* table_column, float* distance_column) const {
    const int v = s_.block_size;
    const Range rows = window(ref.row, s_.search_radius, volume_.M - v);
    const Range cols = window(ref.col, s_.search_radius, volume_.N - v);
    const Range slices = window(ref.slice, s_.slice_radius, volume_.D - 1);

    // A block inside the image is no larger than its plane.
    const int area = v * v;
    AlignedBuffer<float> reference(area), candidate(area);
    MatchList list(s_.max_group_size, index_of(ref));
    copy_block(ref, reference.get());
    double threshold = s_.match_threshold;

    for (int slice = slices.lo; slice <= slices.hi; ++slice) {
      for (int row = rows.lo; row <= rows.hi; ++row) {
        for (int col = cols.lo; col <= cols.hi; ++col) {
          if (row == ref.row && col == ref.col && slice == ref.slice) continue;
          if (!passes_parity(s_.parity_mode, row, col, ref.row, ref.col)) continue;
          const Position p{row, col, slice};
          copy_block(p, candidate.get());
          sub_inplace_f32(reference.get(), candidate.get(), area);
          float d = 0.0f;
          kernels::dot_f32(candidate.get(), candidate.get(), area, &d);
          // Strict, as doubles: a NaN distance is never accepted.
          if (!(threshold > static_cast<double>(d))) continue;
          list.insert(d, index_of(p));
          if (list.full()) threshold = list.last_distance();
        }
      }
    }
    list.write(table_column, distance_column);
  }

 private:
  std::int32_t index_of(const Position& p) const {
    return p.row + p.col * volume_.M + p.slice * plane_ + 1;
  }

  void copy_block(const Position& p, float* block) const {
    const float* slice = slices_[p.slice].get();
    copy_region_f32(slice + static_cast<std::ptrdiff_t>(p.row) * volume_.N + p.col, 4 * volume_.N,
                    block, 4 * s_.block_size, {s_.block_size, s_.block_size});
  }

  MatchVolume volume_;
  MatchSettings s_;
  int plane_;
  std::vector<AlignedBuffer<float>> slices_;
};

}  // namespace

void match_blocks(const MatchVolume& volume, const std::int32_t* refs, int R,
                  const MatchSettings& settings, std::int32_t* table, float* distances,
                  const std::function<void(int)>& report_invalid) {
  if (R == 0) return;  // an empty image can only come with no references
  const Matcher matcher(volume, settings);
  const int plane = volume.M * volume.N;
  const std::ptrdiff_t rows = settings.max_group_size;
  for (int r = 0; r < R; ++r) {
    const int q = refs[r] - 1;
    const int rest = q % plane;
    const Position ref{rest % volume.M, rest / volume.M, q / plane};
    if (!matcher.inside(ref)) {
      report_invalid(r);
      continue;
    }
    matcher.match(ref, table + r * rows, distances ? distances + r * rows : nullptr);
  }
}

}  // namespace cofil::group_tools
