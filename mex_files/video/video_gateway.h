// The body all four video gateways run: read and check the inputs, choose the
// stage's variant, check inv_block_transform only where the variant multiplies
// by it, create the estimate and run the variant inside the exception guard.
#pragma once

#include <mex.h>

#include "gateway.h"
#include "video_inputs.h"
#include "video_params.h"

namespace cofil::video {

// select(group_cells_empty, block_size, fwd_block_transform) chooses the
// variant; uses_inv_block_transform(variant) is declared beside its type.
template <class Variant>
void run_video_gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* const prhs[],
                       const VideoPositions& at, Variant (*select)(bool, int, const float*),
                       void (*run)(Variant, const VideoParams&)) {
  VideoInputs in(nlhs, nrhs, prhs, at);
  const Variant variant =
      select(in.group_cells_empty(), in.params.block_size, in.params.fwd_block_transform);
  if (uses_inv_block_transform(variant)) in.require_inv_block_transform();
  plhs[0] = in.create_estimate();
  cofil::gateway::guarded([&] { run(variant, in.params); });
}

}  // namespace cofil::video
