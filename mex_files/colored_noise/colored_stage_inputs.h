// The inputs both coloured-noise stages read, by their positions in the call:
// the scan settings, the block transforms, the noise sigmas, the double window
// and the group cells, read with the rounding and narrowing rules and checked
// before any work.
#pragma once

#include "gateway.h"

namespace cofil {

struct ColoredPositions {
  int step;
  int block_size;
  int max_group_size;
  int match_threshold;
  int search_radius;
  int predict_radius;
  int full_search_period;
  int fwd_block_transform;
  int inv_block_transform;
  int coeff_sigma;
  int kaiser_window;
  int fwd_group_transforms;
  int inv_group_transforms;
};

// Fills the fields of these names and p.noisy in p (p.M and p.N already set
// from noisy, a real double array) and returns whether the group-transform
// cells are empty.
template <class P>
bool read_colored_inputs(const mxArray* const prhs[], const ColoredPositions& at,
                         const mxArray* noisy, P& p) {
  namespace gw = gateway;
  p.step = gw::rounded(prhs[at.step], "step");
  p.block_size = gw::rounded(prhs[at.block_size], "block_size");
  p.max_group_size = gw::rounded(prhs[at.max_group_size], "max_group_size");
  p.match_threshold = gw::narrowed(prhs[at.match_threshold], "match_threshold");
  const int radius = gw::rounded(prhs[at.search_radius], "search_radius");
  p.predict_radius = gw::rounded(prhs[at.predict_radius], "predict_radius");
  p.full_search_period = gw::rounded(prhs[at.full_search_period], "full_search_period");
  const int n = p.block_size;
  gw::check_scan_inputs(p.M, p.N, n, p.step, p.max_group_size, p.full_search_period, radius);

  const size_t coeffs = static_cast<size_t>(n) * n;
  gw::require_single(prhs[at.fwd_block_transform], coeffs, "fwd_block_transform");
  gw::require_single(prhs[at.inv_block_transform], coeffs, "inv_block_transform");
  gw::require_single(prhs[at.coeff_sigma], coeffs, "coeff_sigma");
  gw::require_doubles(prhs[at.kaiser_window], coeffs, "kaiser_window");
  const bool cells_empty = gw::checked_group_cells(prhs[at.fwd_group_transforms],
                                                   prhs[at.inv_group_transforms], p.max_group_size);

  p.ring_rows = 2 * radius + 1;
  p.noisy = mxGetPr(noisy);
  p.fwd_block_transform = static_cast<const float*>(mxGetData(prhs[at.fwd_block_transform]));
  p.inv_block_transform = static_cast<const float*>(mxGetData(prhs[at.inv_block_transform]));
  p.coeff_sigma = static_cast<const float*>(mxGetData(prhs[at.coeff_sigma]));
  p.kaiser_window = mxGetPr(prhs[at.kaiser_window]);
  return cells_empty;
}

}  // namespace cofil
