// Gateway of vecfilter: F = vecfilter(image, patch_vectors, patch_radius, neighbour_radius,
// filter_strength, thread_count). Built once for double inputs (vecfilter) and, with
// COFIL_VECFILTER_SINGLE defined, once for single inputs (vecfilter_single).
#include "gateway_support.hpp"
#include "mex.h"
#include "patch_vectors.hpp"
#include "vec_filter.hpp"

using namespace cofil;

namespace {

#ifdef COFIL_VECFILTER_SINGLE
using Sample = float;
constexpr mxClassID kSampleClass = mxSINGLE_CLASS;
constexpr const char* kClassMessage = "Inputs must be float";
#else
using Sample = double;
constexpr mxClassID kSampleClass = mxDOUBLE_CLASS;
constexpr const char* kClassMessage = "Inputs must be double";
#endif

}  // namespace

// The checks run in order of dependence: sample class first, since the data pointers are later
// cast to Sample, then shapes, then the scalars, then the sizes derived from them. The output is
// created after the last check, so a rejected call allocates no result.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (nrhs < 3) reject_input("At least three inputs required.");
  require_one_output(nlhs);
  for (int i = 0; i < nrhs; ++i)
    if (mxGetClassID(prhs[i]) != kSampleClass) reject_input(kClassMessage);
  const mwSize rank = mxGetNumberOfDimensions(prhs[0]);
  if (rank != 2 && rank != 3) reject_input("Image must be 2D or 3D");
  if (mxGetNumberOfDimensions(prhs[1]) != 2) reject_input("input vectors must be 2D");
  // Calls with 3 to 5 inputs pass the first count test and stop here, before prhs[3] to prhs[5]
  // are read.
  if (nrhs < 6)
    gateway::reject(
        "needs 6 inputs (image, patch_vectors, patch_radius, neighbour_radius, filter_strength, "
        "thread_count), got %d.",
        nrhs);
  gateway::require_input_count(nrhs, 6, 6);

  const char* const names[] = {"image",           "patch_vectors",
                               "patch_radius",    "neighbour_radius",
                               "filter_strength", "thread_count"};
  for (int i = 0; i < 6; ++i) require_plain(prhs[i], names[i]);
  const int a = truncated_scalar<Sample>(prhs[2], "patch_radius", 0);
  const int s = truncated_scalar<Sample>(prhs[3], "neighbour_radius", 0);
  const Sample h = scalar_value<Sample>(prhs[4], "filter_strength");
  // Every weight but that of an identical patch vector would be NaN.
  if (std::isnan(h)) gateway::reject("filter_strength must not be NaN");
  const int thread_count = truncated_scalar<Sample>(prhs[5], "thread_count", 1);
  const mwSize* extent = mxGetDimensions(prhs[0]);
  // MATLAB drops trailing dimensions of 1, so an M x N x 1 image arrives with rank 2 and extent[2]
  // must not be read; its third size is set to 1 instead.
  const ImageDims dims{static_cast<std::ptrdiff_t>(extent[0]),
                       static_cast<std::ptrdiff_t>(extent[1]),
                       rank == 3 ? static_cast<std::ptrdiff_t>(extent[2]) : 1};
  // Widened before the addition, so that two large int radii do not overflow int.
  const std::ptrdiff_t H = static_cast<std::ptrdiff_t>(a) + s;
  if (!has_interior(dims, H))
    gateway::reject(
        "image must have more than 2*(patch_radius + neighbour_radius) = %lld rows and columns "
        "(and slices, when it has 4 or more) (got %s)",
        static_cast<long long>(2 * H), gateway::described(prhs[0]).c_str());
  // Patch vectors exist at distance a from the border, not H, because neighbours up to s outside
  // the filtered interior need them too. A 20 x 20 image with a = 3 and s = 5 needs 14 * 14 = 196
  // columns, while the output is 4 x 4.
  const std::size_t columns = patch_vector_shape(dims, a).count;
  if (mxGetN(prhs[1]) != columns)
    gateway::reject(
        "patch_vectors must have %llu columns, one per pixel at least patch_radius from the "
        "border, as patchvectors gives for this image and patch_radius (got %s)",
        static_cast<unsigned long long>(columns), gateway::described(prhs[1]).c_str());

  const ImageDims out_dims = filtered_dims(dims, static_cast<int>(H));
  const mwSize out_extent[3] = {static_cast<mwSize>(out_dims.rows),
                                static_cast<mwSize>(out_dims.cols),
                                static_cast<mwSize>(out_dims.third)};
  // Three extents serve both ranks: for a 2D image the third is 1, and MATLAB drops it from the
  // result.
  plhs[0] = mxCreateNumericArray(3, out_extent, kSampleClass, mxREAL);
  const auto* image = static_cast<const Sample*>(mxGetData(prhs[0]));
  const auto* vectors = static_cast<const Sample*>(mxGetData(prhs[1]));
  const std::size_t length = mxGetM(prhs[1]);
  auto* out = static_cast<Sample*>(mxGetData(plhs[0]));
  run_core([&] { return vecfilter_run(image, dims, vectors, length, a, s, h, thread_count, out); });
}
