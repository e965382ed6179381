// MEX gateway of cofil_wiener_color: the three-channel Wiener stage.
#include <cmath>

#include "color_routines.h"
#include "gateway.h"
#include "stage_inputs.h"

namespace gw = cofil::gateway;

namespace {

// Checks the arguments of the color Wiener call, fills a ColorWienerParams and runs
// cofil_WIE_color into a new single-precision M x N x 3 output. The noisy image and the basic
// estimate must agree in size, because the stage addresses both with the same plane offsets.
// Shared inputs go through read_stage_inputs, which must come before the channel check since that
// check needs sigma. The noisy data pointer is supplied at the end by run_stage.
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

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Check the arguments.
  gw::require_input_count(nrhs, IN_COUNT, IN_COUNT);
  gw::require_output_count(nlhs, 1);
  const mxArray* noisy = prhs[IN_NOISY];
  gw::require_real_float(noisy, "noisy");
  const gw::ImageSize size = gw::planes_size(noisy, 3, "noisy");
  const int M = size.M, N = size.N;
  const size_t values = 3 * static_cast<size_t>(M) * N;
  const mxArray* basic = prhs[IN_BASIC_ESTIMATE];
  gw::require_real_single(basic, "basic_estimate");
  // The routine later applies c * M * N to both arrays, with M and N taken from the noisy image
  // alone.
  gw::require_same_size(basic, noisy, "basic_estimate", "noisy");

  cofil::ColorWienerParams p{};
  p.M = M;
  p.N = N;
  const bool group_cells_empty =
      cofil::read_stage_inputs(prhs, kPositions, IN_SIGMA, cofil::StageKind::Wiener, p);
  const int n = p.block_size;
  gw::require_double_elements(prhs[IN_CHANNEL_SIGMAS], 3, "channel_sigmas");
  // Each channel's gains divide by its own variance.
  for (int c = 0; c < 3; ++c) {
    const double cs = mxGetPr(prhs[IN_CHANNEL_SIGMAS])[c];
    // Uses the same function as the filter, so the value tested is exactly the one used. With
    // sigma 0.1 and a factor of 2 it is about 0.01 * 2 * 2 = 0.04. A sigma of 1e-23 squares to 0
    // in single precision and is rejected even though neither input is 0.
    const float variance = cofil::channel_variance(p.sigma, cs);
    // Written as a negated comparison so that NaN is rejected too: every ordered comparison with
    // NaN is false. The message counts channels from 1, as MATLAB does.
    if (!(variance > 0.0f) || !std::isfinite(variance))
      gw::reject(
          "channel_sigmas(%d) must give a noise variance (sigma * channel_sigmas(%d))^2 that is "
          "finite and above 0 in single precision (got %s).",
          c + 1, c + 1, gw::quoted(cs).c_str());
  }

  // Do the job.
  p.channel_sigmas = mxGetPr(prhs[IN_CHANNEL_SIGMAS]);
  p.basic_estimate = static_cast<const float*>(mxGetData(basic));
  // Looks for the DCT, whereas the hard-thresholding gateways look for the bior1.5 transform,
  // because each stage has a different built-in 8 x 8 routine.
  const bool fast8_selected = gw::dct_fingerprint(p.fwd_block_transform, n);
  plhs[0] = gw::create_single(p.M, p.N, 3);
  p.estimate = gw::single_data(plhs[0]);

  cofil::run_stage(prhs, kPositions, noisy, values, group_cells_empty, p, [&](const float* data) {
    p.noisy = data;
    cofil::cofil_WIE_color(p, group_cells_empty, fast8_selected);
  });
}
