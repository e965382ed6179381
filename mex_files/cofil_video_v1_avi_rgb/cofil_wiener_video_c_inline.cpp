// MEX gateway of cofil_wiener_video_c: reads the positional inputs, chooses the instance and
// runs the second video-file stage from the noisy and basic-estimate AVI files into a new
// one. No outputs.
#include <mex.h>

#include "gateway.h"
#include "video_file_gateway.h"
#include "wiener_video_file.h"

using namespace cofil;
using namespace cofil::avi_video;

void mexFunction(int nlhs, mxArray*[], int nrhs, const mxArray* prhs[]) {
  // Without the output table there is nothing to map the estimates through.
  require_call_shape(nlhs, nrhs, 24, 24);
  WienerVideoInputs in;
  const std::vector<std::string> names = avi_file_names(prhs[0], 3);
  in.noisy_path = names[0];
  in.basic_path = names[1];
  in.output_path = names[2];
  in.block_size = gateway::rounded_at_least(prhs[4], 1, "block_size");
  in.step = gateway::rounded(prhs[3], "step");
  in.match_threshold = read_match_threshold(prhs[7]);
  in.search_radius = gateway::radius(prhs[8], "search_radius");
  // The Wiener gain b^2 / (b^2 + sigma^2) is 0/0 where the basic estimate is 0.
  in.sigma = gateway::narrowed_noise_sigma(prhs[9], "sigma");
  in.static_threshold = gateway::narrowed(prhs[15], "static_threshold");
  in.predict_radius = gateway::radius(prhs[18], "predict_radius");
  in.temporal_window = read_temporal_window(prhs[20]);
  in.best_per_frame = gateway::rounded_at_least(prhs[21], 1, "best_per_frame");
  in.skip_grouped = gateway::scalar(prhs[22], "skip_grouped");
  check_best_lists(in.temporal_window, in.best_per_frame);
  const mxArray* table = prhs[23];
  if ((!mxIsInt32(table) && !mxIsUint32(table)) || mxIsComplex(table) ||
      mxGetNumberOfElements(table) < 65536)
    gateway::reject(
        "output_lookup_table must be a real int32 or uint32 array of at least 65536 elements "
        "(got %s).",
        gateway::described(table).c_str());
  in.output_lookup_table = static_cast<const int32_t*>(mxGetData(table));

  const size_t A = static_cast<size_t>(in.block_size) * static_cast<size_t>(in.block_size);
  const bool cells = read_block_and_group_cells(prhs[11], prhs[2], prhs[13], prhs[5], A, in);
  if (cells)
    in.instance = WienerInstance::Cells;
  else if (gateway::dct_fingerprint(in.fwd_block_transform, in.block_size))
    in.instance = WienerInstance::DctFixed8;
  else if (in.block_size == 7)
    in.instance = WienerInstance::Fixed7;
  if (in.instance != WienerInstance::DctFixed8) {
    gateway::require_block_transform(prhs[12], A, "inv_block_transform");
    in.inv_block_transform = static_cast<const float*>(mxGetData(prhs[12]));
  }
  gateway::require_double_elements(prhs[17], A, "kaiser_window");
  gateway::require_usable_window(prhs[17], "kaiser_window");
  in.kaiser_window = mxGetPr(prhs[17]);
  gateway::run_with_group_tables(prhs[2], prhs[13], !cells, in,
                                 [&] { run_wiener_video_file(in, host_print); });
}
