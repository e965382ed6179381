// MEX gateway of cofil_wiener_video: the video Wiener stage.
#include "gateway.h"
#include "video_inputs.h"
#include "video_routines.h"

namespace cv = cofil::video;

void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  cv::VideoInputs in(nrhs, prhs, cv::kWienerVideoPositions, "cofil_wiener_video");
  const cv::WienerVideoVariant variant = cv::select_wiener_video(
      in.group_cells_empty(), in.params.block_size, in.params.fwd_block_transform);
  if (cv::uses_inv_block_transform(variant)) in.require_inv_block_transform();
  plhs[0] = in.create_estimate();
  cofil::gateway::guarded([&] { cv::run_wiener_video_variant(variant, in.params); });
}
