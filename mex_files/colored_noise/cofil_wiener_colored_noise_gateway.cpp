// MEX gateway of cofil_wiener_colored_noise: the Wiener stage for noise with one
// standard deviation per 2-D transform coefficient.
#include <cmath>

#include "colored_stage_inputs.h"
#include "colored_wiener_routines.h"
#include "gateway.h"

namespace gw = cofil::gateway;

namespace {

// The order is the argument order of the MATLAB call, and IN_COUNT, being last, equals the 17
// inputs that mexFunction demands exactly. Inserting or moving an entry shifts the position of
// each later argument.
enum Input {
  IN_NOISY = 0,
  IN_BASIC_ESTIMATE,
  IN_FWD_GROUP_TRANSFORMS,
  IN_STEP,
  IN_BLOCK_SIZE,
  IN_MAX_GROUP_SIZE,
  IN_WIENER_CUT_FACTOR,
  IN_MATCH_THRESHOLD,
  IN_SEARCH_RADIUS,
  // Holds position 9 so that coeff_sigma stays at 10; mexFunction reads nothing through this name.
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

constexpr cofil::StagePositions kPositions = cofil::stage_positions<Input>();

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Check the arguments.
  gw::require_input_count(nrhs, IN_COUNT, IN_COUNT);
  gw::require_output_count(nlhs, 1);
  const mxArray* noisy = prhs[IN_NOISY];
  gw::require_real_double(noisy, "noisy");
  const gw::ImageSize size = gw::plane_size(noisy, "noisy");
  gw::require_real_single(prhs[IN_BASIC_ESTIMATE], "basic_estimate");
  // The estimate is handed on as a bare pointer with only the noisy image's M and N, so its size
  // has to agree before that.
  gw::require_same_size(prhs[IN_BASIC_ESTIMATE], noisy, "basic_estimate", "noisy");

  cofil::ColoredWienerParams p{};
  p.M = size.M;
  p.N = size.N;
  // Has to run before dct_fingerprint below, which needs the block transform and block size in p.
  const bool cells_empty = cofil::read_colored_inputs(prhs, kPositions, IN_COEFF_SIGMA,
                                                      cofil::CoeffSigma::NoiseLevels, noisy, p);
  // NaN or +Inf (also a double beyond the single range) cuts every coefficient: gains all 0.
  p.wiener_cut_factor = gw::narrowed(prhs[IN_WIENER_CUT_FACTOR], "wiener_cut_factor");
  // A double such as 1e39 narrows to +Inf and is refused here too, so the message quotes the
  // original double. Negative values and -Inf pass this test.
  if (std::isnan(p.wiener_cut_factor) || p.wiener_cut_factor == INFINITY)
    gw::reject(
        "wiener_cut_factor must not be NaN or +Inf, which give every coefficient the gain 0 "
        "(got %s).",
        gw::quoted(mxGetPr(prhs[IN_WIENER_CUT_FACTOR])[0]).c_str());

  // Do the job.
  p.basic_estimate = static_cast<const float*>(mxGetData(prhs[IN_BASIC_ESTIMATE]));
  const bool names_dct = gw::dct_fingerprint(p.fwd_block_transform, p.block_size);
  plhs[0] = gw::create_single(p.M, p.N, 1);
  p.estimate = gw::single_data(plhs[0]);

  // The lambda holds p by reference, so what run_with_group_tables stores in p before calling it
  // reaches the routine.
  gw::run_with_group_tables(
      prhs[IN_FWD_GROUP_TRANSFORMS], prhs[IN_INV_GROUP_TRANSFORMS], cells_empty, p,
      [&] { cofil::select_wiener_colored_noise(p, cells_empty, names_dct)(p); });
}
