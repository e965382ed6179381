// Block matching on its own: for every named reference block of a grayscale
// image (or stack of slices), the closest blocks of a window around it by
// sum of squared differences, as one column of a match table.
#pragma once

#include <cstdint>
#include <functional>

namespace cofil::group_tools {

struct MatchVolume {
  const float* data;  // column-major: (row, col, slice) at row + col*M + slice*M*N
  int M;
  int N;
  int D;  // slices
};

struct MatchSettings {
  int block_size;      // v
  int search_radius;   // e, rows and columns
  int slice_radius;    // t
  int max_group_size;  // N2, rows of the table
  double match_threshold;
  int parity_mode;  // 1: same row and column parity; 2: exactly one differs
};

// Fills column r of table (N2 x R, all zero on entry) and of distances (same
// shape, or null) for every reference r whose block lies inside its slice;
// report_invalid(r) is called for each other one, whose columns stay zero.
// Every entry of refs must lie in 1 .. M*N*D and M*N*D must fit an int32.
void match_blocks(const MatchVolume& volume, const std::int32_t* refs, int R,
                  const MatchSettings& settings, std::int32_t* table, float* distances,
                  const std::function<void(int)>& report_invalid);

}  // namespace cofil::group_tools
