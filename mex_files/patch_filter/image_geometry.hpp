// Sizes and interior of an image or volume, shared by the patch-vector builder and the filter.
#pragma once

#include <cstddef>

namespace cofil {

// rows x cols x third: the third extent counts colour channels (1 to 3) or, from 4 on, slices.
struct ImageDims {
  std::ptrdiff_t rows;
  std::ptrdiff_t cols;
  std::ptrdiff_t third;
};

// A third extent of 4 or more makes the array a volume rather than a colour image.
inline bool is_volume(const ImageDims& dims) { return dims.third >= 4; }

// Pixels (voxels) at least `margin` away from every border, bounds inclusive. A colour image has
// no slice range: its single "slice" 0 carries every channel.
struct InteriorBounds {
  std::ptrdiff_t first_row, first_col, first_slice;
  std::ptrdiff_t last_row, last_col, last_slice;
};

inline bool has_interior(const ImageDims& dims, std::ptrdiff_t margin) {
  const std::ptrdiff_t side = 2 * margin;
  return dims.rows > side && dims.cols > side && (!is_volume(dims) || dims.third > side);
}

inline InteriorBounds interior_bounds(const ImageDims& dims, std::ptrdiff_t margin) {
  const bool volume = is_volume(dims);
  return {margin,
          margin,
          volume ? margin : 0,
          dims.rows - margin - 1,
          dims.cols - margin - 1,
          volume ? dims.third - margin - 1 : 0};
}

inline std::ptrdiff_t interior_row_count(const InteriorBounds& b) {
  return b.last_row - b.first_row + 1;
}

}  // namespace cofil
