// Gateway of patchvectors: V = patchvectors(image, patch_radius, thread_count).
#include "gateway_support.hpp"
#include "mex.h"
#include "patch_vectors.hpp"

using namespace cofil;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 3) reject_input("At least three inputs required.");
  require_one_output(nlhs);
  // This loop covers extra inputs too, so a surplus input that is not double is reported as such
  // before the count check sees it.
  for (int i = 0; i < nrhs; ++i)
    if (!mxIsDouble(prhs[i])) reject_input("Inputs must be double");
  const mwSize rank = mxGetNumberOfDimensions(prhs[0]);
  if (rank != 2 && rank != 3) reject_input("Image must be 2D");
  gateway::require_input_count(nrhs, 3, 3);

  const char* const names[] = {"image", "patch_radius", "thread_count"};
  for (int i = 0; i < 3; ++i) require_plain(prhs[i], names[i]);
  // Truncation comes before the range check, so 2.9 counts as 2 and -0.5 as 0. Radius 0 is
  // accepted and gives patches of one pixel.
  const int a = truncated_scalar<double>(prhs[1], "patch_radius", 0);
  const int thread_count = truncated_scalar<double>(prhs[2], "thread_count", 1);
  const mwSize* extent = mxGetDimensions(prhs[0]);
  const ImageDims dims{static_cast<std::ptrdiff_t>(extent[0]),
                       static_cast<std::ptrdiff_t>(extent[1]),
                       rank == 3 ? static_cast<std::ptrdiff_t>(extent[2]) : 1};
  if (!has_interior(dims, a))
    gateway::reject(
        "image must have more than 2*patch_radius = %lld rows and columns (and slices, when it "
        "has 4 or more) (got %s)",
        2LL * a, gateway::described(prhs[0]).c_str());

  // The shape is computed only after has_interior has passed, because its unsigned sizes would
  // wrap otherwise.
  const PatchVectorShape shape = patch_vector_shape(dims, a);
  plhs[0] = mxCreateDoubleMatrix(shape.length, shape.count, mxREAL);
  // Both pointers are fetched before the threads start, so the workers handle plain arrays and
  // make no host calls.
  const double* image = mxGetPr(prhs[0]);
  double* out = mxGetPr(plhs[0]);
  run_core([&] { return build_patch_vectors(image, dims, a, thread_count, out); });
}
