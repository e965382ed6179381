// The inputs both coloured-noise stages read beyond the scan settings, block
// transforms and group cells of every stage: the noise sigmas and the double
// window; and the checks of values every module refuses (negative radii,
// non-finite transforms, unusable windows). All before any work.
#pragma once

#include "stage_inputs.h"

namespace cofil {

// How coeff_sigma is checked: the first stage floors its entries (a NaN one
// would still make every group weight NaN), the Wiener gains divide by their
// squares.
enum class CoeffSigma { Floored, NoiseLevels };

inline void require_no_nan_sigma(const mxArray* a, size_t count, const char* name) {
  const float* s = static_cast<const float*>(mxGetData(a));
  for (size_t k = 0; k < count; ++k)
    if (s[k] != s[k]) gateway::reject("%s(%zu) must not be NaN.", name, k + 1);
}

// read_common_inputs and the value checks, then coeff_sigma and the double
// window; also points p.noisy at the image (a real double array).
template <class P>
bool read_colored_inputs(const mxArray* const prhs[], const StagePositions& at, int coeff_sigma_at,
                         CoeffSigma sigma_form, const mxArray* noisy, P& p) {
  namespace gw = gateway;
  const bool cells_empty = read_common_inputs(prhs, at, p);

  const size_t coeffs = static_cast<size_t>(p.block_size) * p.block_size;
  if (sigma_form == CoeffSigma::NoiseLevels) {
    gw::require_noise_sigmas(prhs[coeff_sigma_at], coeffs, "coeff_sigma");
  } else {
    gw::require_single_elements(prhs[coeff_sigma_at], coeffs, "coeff_sigma");
    require_no_nan_sigma(prhs[coeff_sigma_at], coeffs, "coeff_sigma");
  }
  const mxArray* window = prhs[at.kaiser_window];
  gw::require_double_elements(window, coeffs, "kaiser_window");
  gw::require_usable_window(window, "kaiser_window");

  p.noisy = mxGetPr(noisy);
  p.coeff_sigma = static_cast<const float*>(mxGetData(prhs[coeff_sigma_at]));
  p.kaiser_window = mxGetPr(window);
  return cells_empty;
}

}  // namespace cofil
