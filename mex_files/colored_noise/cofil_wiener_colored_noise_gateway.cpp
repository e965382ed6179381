// MEX gateway of cofil_wiener_colored_noise: the Wiener stage for noise with one
// standard deviation per 2-D transform coefficient.
#include "colored_wiener_routines.h"
#include "gateway.h"

namespace gw = cofil::gateway;

namespace {

enum {
  IN_NOISY = 0,
  IN_BASIC_ESTIMATE,
  IN_FWD_GROUP_TRANSFORMS,
  IN_STEP,
  IN_BLOCK_SIZE,
  IN_MAX_GROUP_SIZE,
  IN_WIENER_CUT_FACTOR,
  IN_MATCH_THRESHOLD,
  IN_SEARCH_RADIUS,
  IN_UNUSED_9,
  IN_COEFF_SIGMA,
  IN_FWD_BLOCK_TRANSFORM,
  IN_INV_BLOCK_TRANSFORM,
  IN_INV_GROUP_TRANSFORMS,
  IN_KAISER_WINDOW,
  IN_PREDICT_RADIUS,
  IN_FULL_SEARCH_PERIOD,
  IN_COUNT
};

}  // namespace

void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Check the arguments.
  gw::require_inputs(nrhs, IN_COUNT, "cofil_wiener_colored_noise");
  const mxArray* noisy = prhs[IN_NOISY];
  gw::require_real_double(noisy, "noisy");
  const gw::ImageSize size = gw::image_size(noisy, "noisy");
  const size_t pixels = static_cast<size_t>(size.M) * size.N;
  gw::require_single(prhs[IN_BASIC_ESTIMATE], pixels, "basic_estimate");

  cofil::ColoredWienerParams p{};
  p.M = size.M;
  p.N = size.N;
  p.step = gw::rounded(prhs[IN_STEP], "step");
  p.block_size = gw::rounded(prhs[IN_BLOCK_SIZE], "block_size");
  p.max_group_size = gw::rounded(prhs[IN_MAX_GROUP_SIZE], "max_group_size");
  p.wiener_cut_factor = gw::narrowed(prhs[IN_WIENER_CUT_FACTOR], "wiener_cut_factor");
  p.match_threshold = gw::narrowed(prhs[IN_MATCH_THRESHOLD], "match_threshold");
  const int radius = gw::rounded(prhs[IN_SEARCH_RADIUS], "search_radius");
  p.predict_radius = gw::rounded(prhs[IN_PREDICT_RADIUS], "predict_radius");
  p.full_search_period = gw::rounded(prhs[IN_FULL_SEARCH_PERIOD], "full_search_period");
  const int n = p.block_size;
  gw::check_scan_inputs(p.M, p.N, n, p.step, p.max_group_size, p.full_search_period, radius);

  const size_t coeffs = static_cast<size_t>(n) * n;
  gw::require_single(prhs[IN_COEFF_SIGMA], coeffs, "coeff_sigma");
  gw::require_single(prhs[IN_FWD_BLOCK_TRANSFORM], coeffs, "fwd_block_transform");
  gw::require_single(prhs[IN_INV_BLOCK_TRANSFORM], coeffs, "inv_block_transform");
  gw::require_doubles(prhs[IN_KAISER_WINDOW], coeffs, "kaiser_window");
  const bool cells_empty = gw::checked_group_cells(prhs[IN_FWD_GROUP_TRANSFORMS],
                                                   prhs[IN_INV_GROUP_TRANSFORMS], p.max_group_size);

  // Do the job.
  p.ring_rows = 2 * radius + 1;
  p.noisy = mxGetPr(noisy);
  p.basic_estimate = static_cast<const float*>(mxGetData(prhs[IN_BASIC_ESTIMATE]));
  p.coeff_sigma = static_cast<const float*>(mxGetData(prhs[IN_COEFF_SIGMA]));
  p.fwd_block_transform = static_cast<const float*>(mxGetData(prhs[IN_FWD_BLOCK_TRANSFORM]));
  p.inv_block_transform = static_cast<const float*>(mxGetData(prhs[IN_INV_BLOCK_TRANSFORM]));
  p.kaiser_window = mxGetPr(prhs[IN_KAISER_WINDOW]);
  const bool names_dct = gw::dct_fingerprint(p.fwd_block_transform, n);
  plhs[0] = gw::create_single(p.M, p.N, 1);
  p.estimate = gw::single_data(plhs[0]);

  gw::run_with_group_tables(
      prhs[IN_FWD_GROUP_TRANSFORMS], prhs[IN_INV_GROUP_TRANSFORMS], cells_empty, p,
      [&] { cofil::select_wiener_colored_noise(p, cells_empty, names_dct)(p); });
}
