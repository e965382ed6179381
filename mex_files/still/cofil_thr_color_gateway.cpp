// MEX gateway of cofil_thr_color: the three-channel hard-thresholding stage.
#include "color_routines.h"
#include "gateway.h"
#include "stage_inputs.h"

namespace gw = cofil::gateway;

namespace {

// Checks the arguments of the color hard-thresholding call, gathers them in one ColorThrParams and
// filters into a newly created single-precision M x N x 3 output. The enumerators are the argument
// positions, so their order is the calling convention and the unused slots keep later arguments in
// place. read_stage_inputs fills the fields shared with the Wiener gateways, and the arguments
// special to this stage are read here. The image pointer is set last, inside the callback that
// run_stage receives.
enum Input {
  IN_NOISY = 0,
  IN_FWD_GROUP_TRANSFORMS,
  IN_STEP,
  IN_BLOCK_SIZE,
  IN_MAX_GROUP_SIZE,
  IN_UNUSED_5,
  IN_THRESHOLD_FACTOR,
  IN_MATCH_THRESHOLD,
  IN_SEARCH_RADIUS,
  IN_SIGMA,
  IN_SPARSE_COUNT_THRESHOLD,
  IN_FWD_BLOCK_TRANSFORM,
  IN_INV_BLOCK_TRANSFORM,
  IN_INV_GROUP_TRANSFORMS,
  IN_COEFF_WEIGHTS,
  IN_UNUSED_15,
  IN_UNUSED_16,
  IN_CHANNEL_SIGMAS,
  IN_KAISER_WINDOW,
  IN_PREDICT_RADIUS,
  IN_FULL_SEARCH_PERIOD,
  IN_COUNT
};

// Computed at compile time from the enum type alone. read_stage_inputs and run_stage both take it,
// so checking and running look up prhs through the same positions.
constexpr cofil::StagePositions kPositions = cofil::stage_positions<Input>();

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Check the arguments.
  gw::require_input_count(nrhs, IN_COUNT, IN_COUNT);
  gw::require_output_count(nlhs, 1);
  const mxArray* noisy = prhs[IN_NOISY];
  gw::require_real_float(noisy, "noisy");
  const gw::ImageSize size = gw::planes_size(noisy, 3, "noisy");

  cofil::ColorThrParams p{};
  p.M = size.M;
  p.N = size.N;
  const bool group_cells_empty =
      cofil::read_stage_inputs(prhs, kPositions, IN_SIGMA, cofil::StageKind::HardThreshold, p);
  // Valid only after read_stage_inputs: p starts zeroed, so an earlier read would give 0 and every
  // n * n check below would be wrong.
  const int n = p.block_size;
  const size_t coeffs = static_cast<size_t>(n) * n;
  p.threshold_factor = gw::narrowed_nonnegative(prhs[IN_THRESHOLD_FACTOR], "threshold_factor");
  p.sparse_count_threshold = gw::rounded(prhs[IN_SPARSE_COUNT_THRESHOLD], "sparse_count_threshold");
  gw::check_group_fits_block(p.max_group_size, n);
  gw::require_single_elements(prhs[IN_COEFF_WEIGHTS], coeffs, "coeff_weights");
  gw::require_nonnegative_elements(prhs[IN_COEFF_WEIGHTS], "coeff_weights");
  gw::require_double_elements(prhs[IN_CHANNEL_SIGMAS], 3, "channel_sigmas");
  gw::require_nonnegative_elements(prhs[IN_CHANNEL_SIGMAS], "channel_sigmas");

  // Do the job.
  p.channel_sigmas = mxGetPr(prhs[IN_CHANNEL_SIGMAS]);
  p.coeff_weights = static_cast<const float*>(mxGetData(prhs[IN_COEFF_WEIGHTS]));
  // Matters only when the group cells are empty, since cofil_HT_color tests for custom group
  // tables first.
  const bool fast8_selected = gw::bior15_fingerprint(p.fwd_block_transform, n);
  plhs[0] = gw::create_single(p.M, p.N, 3);
  p.estimate = gw::single_data(plhs[0]);

  // The count is widened before multiplying: a 30000 x 30000 image has 2.7e9 values over three
  // planes, more than a 32-bit int holds.
  cofil::run_stage(prhs, kPositions, noisy, 3 * static_cast<size_t>(p.M) * p.N, group_cells_empty,
                   p, [&](const float* data) {
                     p.image = data;
                     cofil::cofil_HT_color(p, group_cells_empty, fast8_selected);
                   });
}
