// MEX gateway of cofil_wiener_video6ME_ONE: the early video Wiener stage.
#include "early_routines.h"
#include "gateway.h"
#include "video_inputs.h"

namespace cv = cofil::video;

void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  cv::VideoInputs in(nrhs, prhs, cv::kWienerVideoPositions, "cofil_wiener_video6ME_ONE");
  const cv::EarlyWienerVariant variant = cv::select_wiener_video6ME_ONE(
      in.group_cells_empty(), in.params.block_size, in.params.fwd_block_transform);
  if (cv::uses_inv_block_transform(variant)) in.require_inv_block_transform();
  plhs[0] = in.create_estimate();
  cofil::gateway::guarded([&] { cv::run_wiener_video6ME_ONE_variant(variant, in.params); });
}
