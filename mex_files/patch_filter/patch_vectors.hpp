// Patch-vector builder: one column per interior pixel (voxel) holding the pixels of the
// (2a + 1)-wide patch around it, each times the square root of a normalised Gaussian window, so
// that the squared distance of two columns is the Gaussian-weighted SSD of the two patches.
#pragma once

#include <cstddef>
#include <vector>

#include "image_geometry.hpp"
#include "thread_runner.hpp"

namespace cofil {

// Rows L and columns P of the patch-vector matrix.
struct PatchVectorShape {
  std::size_t length;
  std::size_t count;
};

// Requires has_interior(dims, a).
PatchVectorShape patch_vector_shape(const ImageDims& dims, int a);

// n x n (n x n x n) Gaussian of standard deviation n / 4, first offset outermost, divided by its
// sum plus 1e-15.
std::vector<double> gaussian_kernel_2D(int n);
std::vector<double> gaussian_kernel_3D(int n);

// Square roots of the window for patch radius a.
std::vector<double> patch_weights(int a, bool volume);

// What one builder thread works on: the interior rows thread_index, thread_index + thread_count,
// ... (counted from the first interior row) of every interior column and slice.
struct vector_thread_args {
  const double* image;
  ImageDims dims;
  double* out;
  PatchVectorShape shape;
  int a;
  bool volume;
  InteriorBounds bounds;
  const double* weights;
  int thread_index;
  int thread_count;
};

void get2Dvectors(const vector_thread_args& args);
void get3Dvectors(const vector_thread_args& args);
void* getvectors_multi_threaded(void* args);

// Fills `out` (L x P, column-major) on thread_count >= 1 threads; requires has_interior(dims, a).
// Threads beyond the number of interior rows would write nothing and are not started.
ThreadRunStatus build_patch_vectors(const double* image, const ImageDims& dims, int a,
                                    int thread_count, double* out);

}  // namespace cofil
