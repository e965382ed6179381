// MEX gateway of cofil_wiener: the grayscale Wiener stage.
#include "gateway.h"
#include "stage_inputs.h"
#include "wiener_routines.h"

namespace gw = cofil::gateway;

namespace {

// Prepares the grayscale Wiener call: it validates the noisy image and a basic estimate of the
// same size, fills a WienerParams and runs cofil_WIE into a new single-precision M x N output. The
// unused positions still count as arguments, so removing one would shift everything after it.
// Sigma is read with the shared inputs, and no channel factors are involved.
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
  const gw::ImageSize size = gw::plane_size(noisy, "noisy");
  const size_t pixels = static_cast<size_t>(size.M) * size.N;
  const mxArray* basic = prhs[IN_BASIC_ESTIMATE];
  // The estimate must already be single because its data is used in place further down. The noisy
  // image only has to be a real float array, as run_stage hands over its data as const float.
  gw::require_real_single(basic, "basic_estimate");
  gw::require_same_size(basic, noisy, "basic_estimate", "noisy");

  cofil::WienerParams p{};
  p.M = size.M;
  p.N = size.N;
  const bool group_cells_empty =
      cofil::read_stage_inputs(prhs, kPositions, IN_SIGMA, cofil::StageKind::Wiener, p);
  const int n = p.block_size;

  // Do the job.
  p.basic_estimate = static_cast<const float*>(mxGetData(basic));
  // Needs the transform pointer that read_stage_inputs stored in p, so it cannot move above that
  // call.
  const bool fast8_selected = gw::dct_fingerprint(p.fwd_block_transform, n);
  plhs[0] = gw::create_single(p.M, p.N, 1);
  p.estimate = gw::single_data(plhs[0]);

  cofil::run_stage(prhs, kPositions, noisy, pixels, group_cells_empty, p, [&](const float* data) {
    // p is captured by reference, so this assignment reaches the same object that run_stage was
    // given, and cofil_WIE sees both.
    p.noisy = data;
    cofil::cofil_WIE(p, group_cells_empty, fast8_selected);
  });
}
