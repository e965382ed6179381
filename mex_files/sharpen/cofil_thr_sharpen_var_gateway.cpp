// MEX gateway of cofil_thr_sharpen_var: the hard-thresholding stage that also
// sharpens by alpha-rooting. Reads the inputs by position, refuses calls the
// stage could not run safely, creates the output and runs the chosen routine.
#include <cmath>

#include "gateway.h"
#include "sharpen_routines.h"

namespace gw = cofil::gateway;
namespace sh = cofil::sharpen;

namespace {

enum {
  IN_NOISY = 0,
  IN_FWD_GROUP_TRANSFORMS,
  IN_STEP,
  IN_BLOCK_SIZE,
  IN_MAX_GROUP_SIZE,
  IN_PREFILTER_FACTOR,
  IN_THRESHOLD_FACTOR,
  IN_MATCH_THRESHOLD,
  IN_SEARCH_RADIUS,
  IN_SIGMA,
  IN_SPARSE_COUNT_THRESHOLD,
  IN_FWD_BLOCK_TRANSFORM,
  IN_INV_BLOCK_TRANSFORM,
  IN_INV_GROUP_TRANSFORMS,
  IN_COEFF_WEIGHTS,
  IN_KAISER_WINDOW,
  IN_PREDICT_RADIUS,
  IN_FULL_SEARCH_PERIOD,
  IN_SHARPEN_EXPONENT,
  IN_COUNT,
  IN_SKIP_GROUPED = IN_COUNT
};

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Check the arguments.
  gw::require_input_count(nrhs, IN_COUNT, IN_SKIP_GROUPED + 1);
  gw::require_output_count(nlhs, 1);
  const mxArray* noisy = prhs[IN_NOISY];
  gw::require_real_double(noisy, "noisy");
  const gw::ImageSize size = gw::plane_size(noisy, "noisy");

  sh::SharpenParams p{};
  p.M = size.M;
  p.N = size.N;
  p.step = gw::rounded(prhs[IN_STEP], "step");
  p.block_size = gw::rounded_at_least(prhs[IN_BLOCK_SIZE], 1, "block_size");
  p.max_group_size = gw::rounded_at_least(prhs[IN_MAX_GROUP_SIZE], 1, "max_group_size");
  p.prefilter_factor = gw::narrowed(prhs[IN_PREFILTER_FACTOR], "prefilter_factor");
  p.threshold_factor = gw::narrowed_nonnegative(prhs[IN_THRESHOLD_FACTOR], "threshold_factor");
  p.match_threshold = gw::narrowed(prhs[IN_MATCH_THRESHOLD], "match_threshold");
  // Radii below 0 as passed (-0.4 too, which rounds to 0) would leave no search
  // window, or no predictive window around the previous group.
  p.search_radius = gw::radius(prhs[IN_SEARCH_RADIUS], "search_radius");
  // NaN keeps every coefficient and below 0 flips the threshold; 0 is no noise.
  p.sigma = gw::narrowed_nonnegative(prhs[IN_SIGMA], "sigma");
  p.sparse_count_threshold = gw::rounded(prhs[IN_SPARSE_COUNT_THRESHOLD], "sparse_count_threshold");
  p.predict_radius = gw::radius(prhs[IN_PREDICT_RADIUS], "predict_radius");
  p.full_search_period = gw::rounded_at_least(prhs[IN_FULL_SEARCH_PERIOD], 1, "full_search_period");
  // NaN or an infinite exponent (also a double beyond the single range) makes every pixel NaN.
  p.sharpen_exponent = gw::narrowed(prhs[IN_SHARPEN_EXPONENT], "sharpen_exponent");
  if (!std::isfinite(p.sharpen_exponent))
    gw::reject("sharpen_exponent must be a finite number in single precision (got %s).",
               gw::quoted(mxGetPr(prhs[IN_SHARPEN_EXPONENT])[0]).c_str());
  // Only whether it differs from 0 matters; a NaN switches the skipping on.
  p.skip_grouped =
      nrhs > IN_SKIP_GROUPED && gw::scalar(prhs[IN_SKIP_GROUPED], "skip_grouped") != 0.0;

  const int n = p.block_size;
  gw::check_block_geometry(p.M, p.N, n, p.search_radius);

  const size_t coeffs = static_cast<size_t>(n) * n;
  gw::require_block_transform(prhs[IN_FWD_BLOCK_TRANSFORM], coeffs, "fwd_block_transform");
  p.fwd_block_transform = static_cast<const float*>(mxGetData(prhs[IN_FWD_BLOCK_TRANSFORM]));
  const bool cells_empty = gw::cells_empty(prhs[IN_FWD_GROUP_TRANSFORMS]);
  const sh::SharpenVariant variant =
      sh::sharpen_variant(n, p.prefilter_factor, cells_empty, p.fwd_block_transform);

  if (!sh::uses_fixed_block_transform(variant))
    gw::require_block_transform(prhs[IN_INV_BLOCK_TRANSFORM], coeffs, "inv_block_transform");
  // Groups of 4 or more along the Haar transform read weights 3 and 7 as
  // level factors, beyond the weights of blocks of 1 or 4 coefficients.
  const size_t weights = cells_empty && p.max_group_size >= 4 && coeffs < 8 ? 8 : coeffs;
  gw::require_single_elements(prhs[IN_COEFF_WEIGHTS], weights, "coeff_weights");
  gw::require_nonnegative_elements(prhs[IN_COEFF_WEIGHTS], "coeff_weights");
  gw::require_double_elements(prhs[IN_KAISER_WINDOW], coeffs, "kaiser_window");
  gw::require_usable_window(prhs[IN_KAISER_WINDOW], "kaiser_window");
  if (p.prefilter_factor != 0.0f) gw::check_sparse_list_block_size(n);
  if (!cells_empty)
    gw::require_group_cells(prhs[IN_FWD_GROUP_TRANSFORMS], prhs[IN_INV_GROUP_TRANSFORMS],
                            p.max_group_size, "fwd_group_transforms", "inv_group_transforms");

  // Do the job.
  p.noisy = mxGetPr(noisy);
  p.inv_block_transform = static_cast<const float*>(mxGetData(prhs[IN_INV_BLOCK_TRANSFORM]));
  p.coeff_weights = static_cast<const float*>(mxGetData(prhs[IN_COEFF_WEIGHTS]));
  p.kaiser_window = mxGetPr(prhs[IN_KAISER_WINDOW]);
  plhs[0] = gw::create_single(p.M, p.N, 1);
  p.estimate = gw::single_data(plhs[0]);

  gw::run_with_group_tables(prhs[IN_FWD_GROUP_TRANSFORMS], prhs[IN_INV_GROUP_TRANSFORMS],
                            cells_empty, p, [&] { sh::run_sharpen_variant(variant, p); });
}
