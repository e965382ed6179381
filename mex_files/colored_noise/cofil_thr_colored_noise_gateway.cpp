// MEX gateway of cofil_thr_colored_noise: the hard-thresholding stage for noise
// with one standard deviation per 2-D transform coefficient.
#include "colored_stage_inputs.h"
#include "colored_thr_routines.h"
#include "gateway.h"

namespace gw = cofil::gateway;

namespace {

enum Input {
  IN_NOISY = 0,
  IN_FWD_GROUP_TRANSFORMS,
  IN_STEP,
  IN_BLOCK_SIZE,
  IN_MAX_GROUP_SIZE,
  IN_PREFILTER_FACTOR,
  IN_THRESHOLD_FACTOR,
  IN_MATCH_THRESHOLD,
  IN_SEARCH_RADIUS,
  IN_PREFILTER_SCALE,
  IN_SPARSE_COUNT_THRESHOLD,
  IN_FWD_BLOCK_TRANSFORM,
  IN_INV_BLOCK_TRANSFORM,
  IN_INV_GROUP_TRANSFORMS,
  IN_COEFF_SIGMA,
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

  cofil::ColoredThrParams p{};
  p.M = size.M;
  p.N = size.N;
  const bool cells_empty = cofil::read_colored_inputs(prhs, kPositions, IN_COEFF_SIGMA,
                                                      cofil::CoeffSigma::Floored, noisy, p);
  p.prefilter_factor = gw::narrowed(prhs[IN_PREFILTER_FACTOR], "prefilter_factor");
  p.threshold_factor = gw::narrowed_nonnegative(prhs[IN_THRESHOLD_FACTOR], "threshold_factor");
  // The noise scale of the prefilter thresholds, as sigma is in the other first
  // stages: NaN would list no coefficient, below 0 every one; 0 lists the
  // non-zero ones.
  p.prefilter_scale = gw::narrowed_nonnegative(prhs[IN_PREFILTER_SCALE], "prefilter_scale");
  p.sparse_count_threshold = gw::rounded(prhs[IN_SPARSE_COUNT_THRESHOLD], "sparse_count_threshold");
  const int n = p.block_size;
  // Sparse lists hold coefficient indices in single bytes.
  if ((p.prefilter_factor != 0.0f || !cells_empty) && n > 15)
    gw::reject(
        "block_size must be at most 15 when prefilter_factor is not zero or group "
        "transforms are given (got %d).",
        n);

  // Do the job.
  const cofil::Bior15Fingerprints named{gw::bior15_2level_fingerprint(p.fwd_block_transform, n),
                                        gw::bior15_fingerprint(p.fwd_block_transform, n)};
  plhs[0] = gw::create_single(p.M, p.N, 1);
  p.estimate = gw::single_data(plhs[0]);

  gw::run_with_group_tables(prhs[IN_FWD_GROUP_TRANSFORMS], prhs[IN_INV_GROUP_TRANSFORMS],
                            cells_empty, p,
                            [&] { cofil::select_thr_colored_noise(p, cells_empty, named)(p); });
}
