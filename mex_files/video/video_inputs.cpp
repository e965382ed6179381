// Input checks of the video stages: the input and output counts, classes and
// sizes of the arrays, sizes at their least and radii not below 0 as passed,
// blocks that fit a frame, the frame window against the frame count, a first
// stage's sigma not NaN nor below 0 and a Wiener sigma above 0, finite block
// transforms, a finite window that is not all zeros, the group-transform cells
// that a group can use, and the one meaning of match_threshold. Everything
// else the stages accept as the caller gives it.
#include "video_inputs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gateway.h"
#include "group_merge.h"

namespace cofil::video {

namespace gw = cofil::gateway;

namespace {

struct VideoSize {
  int M, N, T;
};

VideoSize video_size(const mxArray* a, const char* name) {
  if (!mxIsSingle(a) || mxIsComplex(a) || mxGetNumberOfDimensions(a) != 3)
    gw::reject("%s must be a real single M x N x T video of exactly three dimensions (got %s).",
               name, gw::described(a).c_str());
  const mwSize* d = mxGetDimensions(a);
  for (int k = 0; k < 3; ++k)
    if (d[k] > 0x7fffffff) gw::reject("%s is too large (got %s).", name, gw::described(a).c_str());
  return {static_cast<int>(d[0]), static_cast<int>(d[1]), static_cast<int>(d[2])};
}

// Lists start every reference at 2^30, so a threshold above it would let
// entries that no candidate filled, still holding an earlier reference's
// positions, join a group: it acts as 2^30. NaN accepts no candidate, as in
// the still stages; -Inf does exactly that in either generation's matcher,
// so the group is the reference alone.
float threshold_in_domain(float tau) {
  if (std::isnan(tau)) return -INFINITY;
  return std::min(tau, kDistanceInit);
}

}  // namespace

VideoInputs::VideoInputs(int nlhs, int nrhs, const mxArray* const prhs[], const VideoPositions& at)
    : prhs_(prhs), at_(at) {
  gw::require_input_count(nrhs, at.count, at.count);
  gw::require_output_count(nlhs, 1);
  VideoParams& p = params;
  const VideoSize size = video_size(prhs[at.noisy], "noisy");
  p.M = size.M;
  p.N = size.N;
  p.T = size.T;
  if (at.basic_estimate >= 0) {
    video_size(prhs[at.basic_estimate], "basic_estimate");
    gw::require_same_size(prhs[at.basic_estimate], prhs[at.noisy], "basic_estimate", "noisy");
  }

  p.block_size = gw::rounded_at_least(prhs[at.block_size], 1, "block_size");
  p.step = gw::rounded(prhs[at.step], "step");
  p.max_group_size = gw::rounded_at_least(prhs[at.max_group_size], 1, "max_group_size");
  if (at.threshold_factor >= 0)
    p.threshold_factor = gw::narrowed_nonnegative(prhs[at.threshold_factor], "threshold_factor");
  p.match_threshold =
      threshold_in_domain(gw::narrowed(prhs[at.match_threshold], "match_threshold"));
  p.search_radius = gw::radius(prhs[at.search_radius], "search_radius");
  // A Wiener gain b^2 / (b^2 + sigma^2) with sigma 0 is 0/0 wherever the
  // basic estimate's coefficient b is 0; a first stage's sigma 0 keeps every
  // coefficient.
  p.sigma = at.basic_estimate >= 0 ? gw::narrowed_noise_sigma(prhs[at.sigma], "sigma")
                                   : gw::narrowed_nonnegative(prhs[at.sigma], "sigma");
  if (at.sparse_count_threshold >= 0)
    p.sparse_count_threshold =
        gw::rounded(prhs[at.sparse_count_threshold], "sparse_count_threshold");
  p.same_frame_bias = gw::narrowed(prhs[at.same_frame_bias], "same_frame_bias");
  p.predict_radius = gw::radius(prhs[at.predict_radius], "predict_radius");
  p.temporal_window = gw::rounded_at_least(prhs[at.temporal_window], 1, "temporal_window");
  p.best_per_frame = gw::rounded_at_least(prhs[at.best_per_frame], 1, "best_per_frame");

  const std::string block = gw::quoted(mxGetPr(prhs[at.block_size])[0]);
  const std::string window_length = gw::quoted(mxGetPr(prhs[at.temporal_window])[0]);
  // A frame smaller than a block has no reference block: every pixel 0/0.
  if (p.block_size > p.M || p.block_size > p.N)
    gw::reject("block_size must not exceed the frame size %d x %d (got %s).", p.M, p.N,
               block.c_str());
  if (p.T >= 1 && p.temporal_window > p.T)
    gw::reject("temporal_window must not exceed the number of frames, %d (got %s).", p.T,
               window_length.c_str());
  if (p.T > p.temporal_window && p.temporal_window % 2 == 0)
    gw::reject("temporal_window must be odd when the video has more frames, %d (got %s).", p.T,
               window_length.c_str());
  if (static_cast<long long>(p.best_per_frame) * p.temporal_window > 0x7fffffff)
    gw::reject("best_per_frame times temporal_window must fit an int (got %s and %s).",
               gw::quoted(mxGetPr(prhs[at.best_per_frame])[0]).c_str(), window_length.c_str());

  const size_t coeffs = static_cast<size_t>(p.block_size) * p.block_size;
  gw::require_block_transform(prhs[at.fwd_block_transform], coeffs, "fwd_block_transform");
  if (at.coeff_weights >= 0) {
    gw::require_single_elements(prhs[at.coeff_weights], coeffs, "coeff_weights");
    gw::require_nonnegative_elements(prhs[at.coeff_weights], "coeff_weights");
  }
  const mxArray* window = prhs[at.kaiser_window];
  gw::require_float_array(window, coeffs, "kaiser_window");
  gw::require_usable_window(window, "kaiser_window");

  const mxArray* fwd_cells = prhs[at.fwd_group_transforms];
  const mxArray* inv_cells = prhs[at.inv_group_transforms];
  // Groups never exceed 32 blocks, so larger cell elements are never used.
  const int largest_group = std::min(p.max_group_size, kMaxVideoGroup);
  cells_empty_ = gw::checked_group_cells(fwd_cells, inv_cells, largest_group);

  p.noisy = static_cast<const float*>(mxGetData(prhs[at.noisy]));
  if (at.basic_estimate >= 0)
    p.basic_estimate = static_cast<const float*>(mxGetData(prhs[at.basic_estimate]));
  p.fwd_block_transform = static_cast<const float*>(mxGetData(prhs[at.fwd_block_transform]));
  if (at.coeff_weights >= 0)
    p.coeff_weights = static_cast<const float*>(mxGetData(prhs[at.coeff_weights]));
  // The copies allocate: guarded, so a failure becomes a host error.
  gw::guarded([&] {
    if (mxIsDouble(window)) {
      p.kaiser_window = mxGetPr(window);
    } else {
      const float* w = static_cast<const float*>(mxGetData(window));
      window_copy_.assign(w, w + coeffs);
      p.kaiser_window = window_copy_.data();
    }
    if (!cells_empty_) {
      group_tables_ = gw::group_tables(fwd_cells, inv_cells, false, largest_group);
      p.fwd_group_tables = group_tables_.fwd.data();
      p.inv_group_tables = group_tables_.inv.data();
    }
  });
}

void VideoInputs::require_inv_block_transform() {
  const size_t coeffs = static_cast<size_t>(params.block_size) * params.block_size;
  gw::require_block_transform(prhs_[at_.inv_block_transform], coeffs, "inv_block_transform");
  params.inv_block_transform = static_cast<const float*>(mxGetData(prhs_[at_.inv_block_transform]));
}

mxArray* VideoInputs::create_estimate() {
  mxArray* out = gw::create_single(params.M, params.N, params.T);
  params.estimate = gw::single_data(out);
  return out;
}

}  // namespace cofil::video
