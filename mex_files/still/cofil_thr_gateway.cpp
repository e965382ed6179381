// MEX gateway of cofil_thr: the grayscale hard-thresholding stage.
#include "gateway.h"
#include "thr_routines.h"

namespace gw = cofil::gateway;

namespace {

// Turns the positional arguments of the grayscale hard-thresholding call into a ThrParams and runs
// cofil_HT into a new single-precision M x N output. Unlike the other stage gateways in this
// folder, it reads and checks each argument itself instead of going through read_stage_inputs and
// run_stage. Scalars come first because the array checks depend on the block and group sizes. The
// image, window and group tables are prepared last, in local objects whose pointers p borrows for
// the duration of the filter call.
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
  IN_COUNT
};

}  // namespace

void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // Check the arguments.
  gw::require_inputs(nrhs, IN_COUNT, "cofil_thr");
  const mxArray* noisy = prhs[IN_NOISY];
  gw::require_real_float(noisy, "noisy");
  const gw::ImageSize size = gw::image_size(noisy, "noisy");

  cofil::ThrParams p{};
  p.M = size.M;
  p.N = size.N;
  p.step = gw::rounded(prhs[IN_STEP], "step");
  p.block_size = gw::rounded(prhs[IN_BLOCK_SIZE], "block_size");
  p.max_group_size = gw::rounded(prhs[IN_MAX_GROUP_SIZE], "max_group_size");
  p.prefilter_factor = gw::narrowed(prhs[IN_PREFILTER_FACTOR], "prefilter_factor");
  p.threshold_factor = gw::narrowed(prhs[IN_THRESHOLD_FACTOR], "threshold_factor");
  p.match_threshold = gw::narrowed(prhs[IN_MATCH_THRESHOLD], "match_threshold");
  // Kept out of p because the parameters carry the ring height instead: a radius of 19 becomes 2 *
  // 19 + 1 = 39 rows, the centre plus 19 on either side.
  const int radius = gw::rounded(prhs[IN_SEARCH_RADIUS], "search_radius");
  p.sigma = gw::narrowed(prhs[IN_SIGMA], "sigma");
  p.sparse_count_threshold = gw::rounded(prhs[IN_SPARSE_COUNT_THRESHOLD], "sparse_count_threshold");
  p.predict_radius = gw::rounded(prhs[IN_PREDICT_RADIUS], "predict_radius");
  p.full_search_period = gw::rounded(prhs[IN_FULL_SEARCH_PERIOD], "full_search_period");

  const int n = p.block_size;
  // Runs before n is squared for the element counts below, so those counts come from a block size
  // that has passed the scan checks.
  gw::check_scan_inputs(p.M, p.N, n, p.step, p.max_group_size, p.full_search_period, radius);
  gw::check_group_fits_block(p.max_group_size, n);
  const size_t coeffs = static_cast<size_t>(n) * n;
  gw::require_single(prhs[IN_FWD_BLOCK_TRANSFORM], coeffs, "fwd_block_transform");
  gw::require_single(prhs[IN_INV_BLOCK_TRANSFORM], coeffs, "inv_block_transform");
  gw::require_single(prhs[IN_COEFF_WEIGHTS], coeffs, "coeff_weights");
  gw::require_float_array(prhs[IN_KAISER_WINDOW], coeffs, "kaiser_window");
  // A factor of 0 skips this check. Any other value needs a block size that suits the sparse
  // lists, whose records hold the count and the indices in single bytes: 16 x 16 blocks already
  // have 256 coefficients, one more than a byte can count.
  if (p.prefilter_factor != 0.0f) gw::check_sparse_list_block_size(n);

  const mxArray* fwd_cells = prhs[IN_FWD_GROUP_TRANSFORMS];
  // The result is used twice: group_tables needs it to build the tables, and cofil_HT needs it to
  // pick the routine.
  const bool group_cells_empty =
      gw::checked_group_cells(fwd_cells, prhs[IN_INV_GROUP_TRANSFORMS], p.max_group_size);

  // Do the job.
  p.ring_rows = 2 * radius + 1;
  // The transforms and weights are used in place, which the single-precision checks above allow.
  // The image and window go through SingleData below instead.
  p.fwd_block_transform = static_cast<const float*>(mxGetData(prhs[IN_FWD_BLOCK_TRANSFORM]));
  p.inv_block_transform = static_cast<const float*>(mxGetData(prhs[IN_INV_BLOCK_TRANSFORM]));
  p.coeff_weights = static_cast<const float*>(mxGetData(prhs[IN_COEFF_WEIGHTS]));
  const bool fast8_selected = gw::bior15_fingerprint(p.fwd_block_transform, n);
  plhs[0] = gw::create_single(p.M, p.N, 1);
  p.estimate = gw::single_data(plhs[0]);

  gw::guarded([&] {
    // image, window and tables live only until the end of this lambda, while p lives outside it.
    // The pointers stored in p below are therefore good only for the cofil_HT call, which has to
    // stay inside the lambda.
    const gw::SingleData image(noisy, static_cast<size_t>(p.M) * p.N);
    const gw::SingleData window(prhs[IN_KAISER_WINDOW], coeffs);
    const gw::GroupTables tables = gw::group_tables(fwd_cells, prhs[IN_INV_GROUP_TRANSFORMS],
                                                    group_cells_empty, p.max_group_size);
    p.image = image.data();
    p.kaiser_window = window.data();
    p.fwd_group_tables = tables.fwd.data();
    p.inv_group_tables = tables.inv.data();
    cofil::cofil_HT(p, group_cells_empty, fast8_selected);
  });
}
