// The inputs both coloured-noise stages read beyond the scan settings, block
// transforms and group cells of every stage: the noise sigmas and the double
// window, checked before any work.
#pragma once

#include "stage_inputs.h"

namespace cofil {

// read_common_inputs, then coeff_sigma and the double window; also points
// p.noisy at the image (a real double array).
template <class P>
bool read_colored_inputs(const mxArray* const prhs[], const StagePositions& at, int coeff_sigma_at,
                         const mxArray* noisy, P& p) {
  const bool cells_empty = read_common_inputs(prhs, at, p);
  const size_t coeffs = static_cast<size_t>(p.block_size) * p.block_size;
  gateway::require_single(prhs[coeff_sigma_at], coeffs, "coeff_sigma");
  gateway::require_doubles(prhs[at.kaiser_window], coeffs, "kaiser_window");

  p.noisy = mxGetPr(noisy);
  p.coeff_sigma = static_cast<const float*>(mxGetData(prhs[coeff_sigma_at]));
  p.kaiser_window = mxGetPr(prhs[at.kaiser_window]);
  return cells_empty;
}

}  // namespace cofil
