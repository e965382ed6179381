// MEX gateway of cofil_wiener_color: the three-channel Wiener stage.
#include "color_routines.h"
#include "gateway.h"
#include "stage_inputs.h"

namespace gw = cofil::gateway;

namespace {

enum Input {
  IN_NOISY = 0,
  IN_BASIC_ESTIMATE,
  IN_FWD_GROUP_TRANSFORMS,
  IN_STEP,
  IN_BLOCK_SIZE,
  IN_MAX_GROUP_SIZE,
  IN_UNUSED_6,
  IN_MATCH_THRESHOLD,
  IN_SEARCH_RADIUS,
  IN_SIGMA,
  IN_UNUSED_10,
  IN_FWD_BLOCK_TRANSFORM,
  IN_INV_BLOCK_TRANSFORM,
  IN_INV_GROUP_TRANSFORMS,
  IN_UNUSED_14,
  IN_UNUSED_15,
  IN_CHANNEL_SIGMAS,
  IN_KAISER_WINDOW,
  IN_PREDICT_RADIUS,
  IN_FULL_SEARCH_PERIOD,
  IN_COUNT
};

constexpr cofil::StagePositions kPositions = cofil::stage_positions<Input>();

}  // namespace

void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Check the arguments.
  gw::require_inputs(nrhs, IN_COUNT, "cofil_wiener_color");
  const mxArray* noisy = prhs[IN_NOISY];
  gw::require_real_float(noisy, "noisy");
  gw::require_three_planes(noisy, "noisy");
  const mwSize* dims = mxGetDimensions(noisy);
  const gw::ImageSize size = gw::image_size(noisy, "noisy");
  const int M = size.M, N = static_cast<int>(dims[1]);
  const size_t values = 3 * static_cast<size_t>(M) * N;
  const mxArray* basic = prhs[IN_BASIC_ESTIMATE];
  if (!mxIsSingle(basic) || mxIsComplex(basic) || mxGetNumberOfDimensions(basic) < 3 ||
      mxGetDimensions(basic)[0] != dims[0] || mxGetDimensions(basic)[1] != dims[1] ||
      mxGetDimensions(basic)[2] < 3)
    gw::reject(
        "basic_estimate must be a real single array of the same size as noisy (%d x %d x 3).", M,
        N);

  cofil::ColorWienerParams p{};
  p.M = M;
  p.N = N;
  const bool group_cells_empty = cofil::read_stage_inputs(prhs, kPositions, IN_SIGMA, p);
  const int n = p.block_size;
  gw::require_doubles(prhs[IN_CHANNEL_SIGMAS], 3, "channel_sigmas");

  // Do the job.
  p.channel_sigmas = mxGetPr(prhs[IN_CHANNEL_SIGMAS]);
  p.basic_estimate = static_cast<const float*>(mxGetData(basic));
  const bool fast8_selected = gw::dct_fingerprint(p.fwd_block_transform, n);
  plhs[0] = gw::create_single(p.M, p.N, 3);
  p.estimate = gw::single_data(plhs[0]);

  cofil::run_stage(prhs, kPositions, noisy, values, group_cells_empty, p, [&](const float* data) {
    p.noisy = data;
    cofil::cofil_WIE_color(p, group_cells_empty, fast8_selected);
  });
}
