// Gateway of stackop: [estimate_sum, weight_sum, weight_sq_sum, group_counts,
// group_weights_used] = stackop(source, second_source, image_size,
// match_table, coef_thresholds, block_size, fwd_block_matrix,
// inv_block_matrix, fwd_group_transforms, inv_group_transforms,
// kaiser_window, options, pow2_groups, threshold_type, method[,
// group_weights[, callback_name]]).
#include <mex.h>

#include <memory>
#include <new>

#include "gateway.h"
#include "group_processor.h"
#include "host_callback.h"
#include "kernel_set.h"
#include "stackop_inputs.h"

namespace {

// slot refers to an entry of plhs, so the host owns the array and the returned pointer only
// borrows its data. mxCreateNumericArray fills it with zeros.
float* single_output(mxArray*& slot, const std::vector<mwSize>& dims) {
  slot = mxCreateNumericArray(dims.size(), dims.data(), mxSINGLE_CLASS, mxREAL);
  return static_cast<float*>(mxGetData(slot));
}

}  // namespace

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace cofil::group_tools;
  StackopCall call;
  try {
    // Reading builds vectors, sets and strings, which can throw, and no C++ exception may cross
    // into the host.
    call = read_stackop_inputs(nlhs, nrhs, prhs);
  } catch (const std::bad_alloc&) {
    // Does not return, so a partly filled call is never used below.
    mexErrMsgIdAndTxt("cofil:internal", "not enough memory for this call");
  }
  cofil::kernels::select_processor_slot();

  ProcessorInputs& in = call.core;
  const GroupGeometry& geo = in.geometry;
  ProcessorOutputs out;
  std::vector<mwSize> estimate_dims = call.image_dims;
  if (in.method == GroupMethod::phi) {
    // One n*n x d spectrum per table column: n = 8, d = 16 and G = 100 give 64 x 16 x 100. The
    // cast comes first so that n * n is computed in mwSize.
    estimate_dims = {static_cast<mwSize>(geo.n) * geo.n, static_cast<mwSize>(geo.d),
                     static_cast<mwSize>(geo.G)};
  }
  // A call for no output still gives the host's ans.
  out.estimate = single_output(plhs[0], estimate_dims);
  // plhs has room only for the outputs asked for, so each further slot is touched only when nlhs
  // reaches it.
  if (nlhs >= 2) out.weight = single_output(plhs[1], call.image_dims);
  if (nlhs >= 3) out.weight_sq = single_output(plhs[2], call.image_dims);
  const std::vector<mwSize> per_group = {static_cast<mwSize>(geo.G), 1};
  if (nlhs >= 4) out.counts = single_output(plhs[3], per_group);
  if (nlhs >= 5) out.weights_used = single_output(plhs[4], per_group);

  std::unique_ptr<HostCallback> callback;
  if (call.callback_name) callback = std::make_unique<HostCallback>(call.callback_name);
  // A borrowed pointer, null without a callback name; the object must live until process_groups
  // returns.
  in.callback = callback.get();
  cofil::gateway::guarded([&] { process_groups(in, out); });
  // Destroyed before its name is freed, so the name outlives the object built from it.
  callback.reset();
  if (call.callback_name) mxFree(call.callback_name);
}
