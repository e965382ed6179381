// Patch-vector filter: every interior pixel (voxel) becomes a weighted mean over its
// (2s + 1)-wide neighbourhood, a neighbour weighing exp(-d2 / h^2) for the squared distance d2
// of the two pixels' patch vectors. One body for double and single samples.
#pragma once

#include <cstddef>

#include "image_geometry.hpp"
#include "thread_runner.hpp"

namespace cofil {

// Size of the filtered image: the interior at distance H = a + s from the borders; a colour image
// keeps its channels.
ImageDims filtered_dims(const ImageDims& dims, int H);

// What one filter thread works on: the interior rows thread_index, thread_index + thread_count,
// ... (counted from the first interior row) of every interior column and slice.
template <class Sample>
struct filter_thread_args {
  const Sample* image;
  ImageDims dims;
  ImageDims out_dims;
  const Sample* vectors;  // L x P, the builder's output for `dims` and patch radius a
  std::size_t length;     // L
  int a;
  int s;
  Sample h;
  bool volume;
  InteriorBounds bounds;
  Sample* out;
  int thread_index;
  int thread_count;
};

template <class Sample>
void filter2D(const filter_thread_args<Sample>& args);
template <class Sample>
Sample Filterstep3D(const filter_thread_args<Sample>& args, std::ptrdiff_t row, std::ptrdiff_t col,
                    std::ptrdiff_t slice);
template <class Sample>
void filter3D(const filter_thread_args<Sample>& args);
template <class Sample>
void* filter_multi_threaded(void* args);

// Fills `out` (filtered_dims(dims, a + s)) on thread_count >= 1 threads. Requires
// has_interior(dims, a + s) and `vectors` holding one column per pixel of the interior at
// distance a. Threads beyond the number of interior rows would write nothing and are not started.
template <class Sample>
ThreadRunStatus vecfilter_run(const Sample* image, const ImageDims& dims, const Sample* vectors,
                              std::size_t length, int a, int s, Sample h, int thread_count,
                              Sample* out);

}  // namespace cofil
