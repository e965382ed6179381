// A search window's rows or columns around a position inside an image, clipped
// to the image without forming centre + r, which can pass the int range.
#pragma once

#include <algorithm>

namespace cofil {

// Positions centre - r ... centre + r clipped to 0 ... extent - 1, for a centre
// inside (0 <= centre < extent) and r >= 0.
struct Span {
  int lo, hi;
};
inline Span clipped_span(int centre, int r, int extent) {
  return {centre - std::min(r, centre), centre + std::min(r, extent - 1 - centre)};
}

}  // namespace cofil
