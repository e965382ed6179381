// Gateway of patchseek: [match_table, match_distances] = patchseek(image,
// ref_indices, block_size, search_radius, slice_radius, max_group_size,
// match_threshold, parity_mode, options).
#include <mex.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "block_matcher.h"
#include "buffer_size.h"
#include "gateway.h"
#include "kernel_set.h"
#include "scalar_inputs.h"

namespace {

using cofil::gateway::reject;

// 1 and 2 select a parity filter; every other value, NaN included, none.
int parity_mode(const mxArray* a) {
  // The fraction is dropped before the comparison, so 1.9 selects 1 and 2.5 selects 2, while 0.9
  // becomes 0 and selects no filter.
  const double v = std::trunc(cofil::gateway::scalar(a, "parity_mode"));
  return v == 1.0 ? 1 : v == 2.0 ? 2 : 0;
}

}  // namespace

// Checks all arguments before creating any output, and relies on reject not returning, since the
// code after each test uses the value just tested.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace cofil;
  gateway::require_input_count(nrhs, 9, 9);
  gateway::require_output_count(nlhs, 2);
  const mxArray* image = prhs[0];
  const mxArray* refs = prhs[1];
  // The data pointer is later cast to float without conversion, so any other class would be read
  // as wrong numbers. The int32 test on ref_indices serves the same purpose.
  if (!mxIsSingle(image) || mxIsComplex(image))
    reject("image must be a real single array (got %s).", gateway::described(image).c_str());
  if (!mxIsInt32(refs) || mxIsComplex(refs))
    reject("ref_indices must be a real int32 array (got %s).", gateway::described(refs).c_str());

  group_tools::MatchSettings settings{};
  settings.block_size = group_tools::truncated_at_least(prhs[2], 1, "block_size");
  // A negative radius gives an empty window: every column would hold its reference alone.
  settings.search_radius = group_tools::truncated_radius(prhs[3], "search_radius");
  settings.slice_radius = group_tools::truncated_radius(prhs[4], "slice_radius");
  settings.max_group_size = group_tools::truncated_at_least(prhs[5], 1, "max_group_size");
  settings.match_threshold = gateway::scalar(prhs[6], "match_threshold");
  settings.parity_mode = parity_mode(prhs[7]);
  // The list of a reference's matches is one buffer.
  if (!group_tools::fits_buffer(settings.max_group_size))
    reject("max_group_size is too large (got %d).", settings.max_group_size);

  const mwSize rank = mxGetNumberOfDimensions(image);
  // MATLAB drops trailing dimensions of size 1, so a volume with a single slice arrives with rank
  // 2 and is given a depth of 1 below.
  if (rank != 2 && rank != 3) reject("Input array should be 2D or 3D");
  const mwSize* dims = mxGetDimensions(image);
  // The products are taken in double so that huge dimensions cannot wrap around to a small number
  // and slip under the limits tested below.
  const double plane = static_cast<double>(dims[0]) * static_cast<double>(dims[1]);
  const double pixels = plane * static_cast<double>(rank == 3 ? dims[2] : 1);
  // Each slice is copied into one buffer; indices are int32.
  if (plane > group_tools::kMaxBufferWords || pixels > INT_MAX) reject("image is too large.");
  // Points straight at the caller's array; no pixels are copied at this stage.
  const group_tools::MatchVolume volume{static_cast<const float*>(mxGetData(image)),
                                        static_cast<int>(dims[0]), static_cast<int>(dims[1]),
                                        rank == 3 ? static_cast<int>(dims[2]) : 1};

  const mwSize count = mxGetNumberOfElements(refs);
  if (count > INT_MAX) reject("ref_indices has too many elements.");
  const auto* indices = static_cast<const std::int32_t*>(mxGetData(refs));
  for (mwSize r = 0; r < count; ++r) {
    // Tests only that the index names a pixel. In a 100 x 100 image with block size 8, index 10000
    // passes although a block starting there would reach outside; such references are left to the
    // matcher's callback. An empty image has pixels = 0, so every index is refused, while an empty
    // ref_indices skips the loop and gives tables with no columns.
    if (indices[r] < 1 || indices[r] > pixels)
      reject("ref_indices(%d) = %d must be a linear index of the image, 1 to %.0f.",
             static_cast<int>(r) + 1, indices[r], pixels);
  }
  // Read and ignored: the matcher runs on the caller's thread.
  static_cast<void>(group_tools::option_field(prhs[8], "NumThreads"));

  const int R = static_cast<int>(count);
  // mxCreateNumericMatrix fills the array with zeros, so slots the matcher leaves unwritten read
  // as 0, the value that ends a column for group_length. MATLAB accepts this first output even
  // when nlhs is 0.
  plhs[0] = mxCreateNumericMatrix(settings.max_group_size, R, mxINT32_CLASS, mxREAL);
  float* distances = nullptr;
  // The distance matrix is created only when the caller asks for it; otherwise match_blocks
  // receives a null pointer in its place.
  if (nlhs == 2) {
    plhs[1] = mxCreateNumericMatrix(settings.max_group_size, R, mxSINGLE_CLASS, mxREAL);
    distances = static_cast<float*>(mxGetData(plhs[1]));
  }
  kernels::select_processor_slot();
  auto* table = static_cast<std::int32_t*>(mxGetData(plhs[0]));
  gateway::guarded([&] {
    // The callback prints a message and returns, so it does not itself end the run. It adds 1 to r
    // because MATLAB counts from 1.
    group_tools::match_blocks(volume, indices, R, settings, table, distances, [](int r) {
      mexPrintf("Invalid reference block (partially located outside the image). Block index %d\n",
                r + 1);
    });
  });
}
