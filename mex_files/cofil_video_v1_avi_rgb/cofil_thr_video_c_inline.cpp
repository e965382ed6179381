// MEX gateway of cofil_thr_video_c: reads the positional inputs, chooses the instance and
// runs the first video-file stage from one AVI file into another. No outputs.
#include <mex.h>

#include "gateway.h"
#include "thr_video_file.h"
#include "video_file_gateway.h"

using namespace cofil;
using namespace cofil::avi_video;

// Gathers the call's settings in one ThrVideoInputs and hands it to run_thr_video_file, which does
// the filtering. Array inputs are not copied here: the struct keeps pointers into the caller's
// mxArrays, each taken after its type and size check. The block size has to be known first,
// because the expected element counts follow from it.
void mexFunction(int nlhs, mxArray*[], int nrhs, const mxArray* prhs[]) {
  // skip_grouped, the 24th input, is optional.
  require_call_shape(nlhs, nrhs, 23, 24);
  ThrVideoInputs in;
  const std::vector<std::string> names = avi_file_names(prhs[0], 2);
  in.noisy_path = names[0];
  in.output_path = names[1];
  in.block_size = gateway::rounded_at_least(prhs[3], 1, "block_size");
  in.step = gateway::rounded(prhs[2], "step");
  in.threshold_factor = gateway::narrowed_nonnegative(prhs[6], "threshold_factor");
  in.match_threshold = read_match_threshold(prhs[7]);
  in.search_radius = gateway::radius(prhs[8], "search_radius");
  in.sigma = gateway::narrowed_nonnegative(prhs[9], "sigma");
  in.sparse_count_threshold = gateway::rounded(prhs[10], "sparse_count_threshold");
  in.static_threshold = gateway::narrowed(prhs[16], "static_threshold");
  in.predict_radius = gateway::radius(prhs[19], "predict_radius");
  in.temporal_window = read_temporal_window(prhs[21]);
  in.best_per_frame = gateway::rounded_at_least(prhs[22], 1, "best_per_frame");
  // With 23 inputs prhs[23] does not exist, so it is read only when nrhs is 24.
  in.skip_grouped = nrhs == 24 ? gateway::scalar(prhs[23], "skip_grouped") : 0.0;
  check_best_lists(in.temporal_window, in.best_per_frame);

  // Widened before multiplying: a block size of 50000 gives 2500000000, which would overflow int.
  const size_t A = static_cast<size_t>(in.block_size) * static_cast<size_t>(in.block_size);
  const bool cells = read_block_and_group_cells(prhs[11], prhs[1], prhs[13], prhs[4], A, in);
  // When no branch matches, the instance stays at its default, General.
  if (cells)
    in.instance = ThrInstance::Cells;
  else if (gateway::bior15_fingerprint(in.fwd_block_transform, in.block_size))
    in.instance = ThrInstance::Bior15Fixed8;
  else if (gateway::dct_fingerprint(in.fwd_block_transform, in.block_size))
    in.instance = ThrInstance::DctFixed8;
  // The two fixed 8x8 instances run built-in transforms, so prhs[12] is not looked at for them.
  if (in.instance == ThrInstance::Cells || in.instance == ThrInstance::General) {
    gateway::require_block_transform(prhs[12], A, "inv_block_transform");
    in.inv_block_transform = static_cast<const float*>(mxGetData(prhs[12]));
  }
  gateway::require_single_elements(prhs[14], A, "coeff_weights");
  // A negative weight would disable thresholding: with u = -0.1, every z meets z <= 0.1 or z >=
  // -0.1 and is kept.
  gateway::require_nonnegative_elements(prhs[14], "coeff_weights");
  in.coeff_weights = static_cast<const float*>(mxGetData(prhs[14]));
  gateway::require_double_elements(prhs[18], A, "kaiser_window");
  gateway::require_usable_window(prhs[18], "kaiser_window");
  in.kaiser_window = mxGetPr(prhs[18]);
  gateway::run_with_group_tables(prhs[1], prhs[13], !cells, in,
                                 [&] { run_thr_video_file(in, host_print); });
}
