// Patch-vector builder: Gaussian window and the per-thread column writers.
#include "patch_vectors.hpp"

#include <algorithm>
#include <cmath>

namespace cofil {

// The shape follows from the dims alone: 10 x 12 x 3 with a = 2 gives length 5 * 5 * 3 = 75 and
// count 6 * 8 = 48, while 10 x 12 x 8 is a volume with length 125 and count 6 * 8 * 4 = 192. An
// extent below 2 * a would turn negative and wrap to a huge size_t, so callers check has_interior
// first.
PatchVectorShape patch_vector_shape(const ImageDims& dims, int a) {
  const auto interior = [a](std::ptrdiff_t extent) {
    return static_cast<std::size_t>(extent - 2 * a);
  };
  const std::size_t n = 2 * static_cast<std::size_t>(a) + 1;
  const std::size_t pixels = interior(dims.rows) * interior(dims.cols);
  if (is_volume(dims)) return {n * n * n, pixels * interior(dims.third)};
  return {n * n * static_cast<std::size_t>(dims.third), pixels};
}

namespace {

// Divides by the sum (added in index order) plus 1e-15, which keeps an all-zero window finite.
void normalise(std::vector<double>& window) {
  double sum = 0;
  for (double g : window) sum += g;
  const double divisor = sum + 1e-15;
  for (double& g : window) g /= divisor;
}

// This is 2 * sigma^2 with sigma = n / 4, so n = 5 gives 2 * 1.25 * 1.25 = 3.125.
double gaussian_spread(int n) { return 2 * (n * 0.25) * (n * 0.25); }

}  // namespace

// The offsets are measured from the middle index a, which is a true centre only for odd n;
// patch_weights passes 2 * a + 1. For n = 3 the spread is 1.125, so before normalising the centre
// holds 1, an edge exp(-1 / 1.125) = 0.41 and a corner exp(-2 / 1.125) = 0.17.
std::vector<double> gaussian_kernel_2D(int n) {
  const int a = (n - 1) / 2;
  const double b = gaussian_spread(n);
  std::vector<double> window(static_cast<std::size_t>(n) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double d2 = (i - a) * (i - a) + (j - a) * (j - a);
      window[i * n + j] = std::exp(-d2 / b);
    }
  normalise(window);
  return window;
}

std::vector<double> gaussian_kernel_3D(int n) {
  const int a = (n - 1) / 2;
  const double b = gaussian_spread(n);
  std::vector<double> window(static_cast<std::size_t>(n) * n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        const double d2 = (i - a) * (i - a) + (j - a) * (j - a) + (k - a) * (k - a);
        // The cast makes the whole index computation size_t, so that a large n does not overflow
        // int.
        window[(static_cast<std::size_t>(i) * n + j) * n + k] = std::exp(-d2 / b);
      }
  normalise(window);
  return window;
}

std::vector<double> patch_weights(int a, bool volume) {
  const int n = 2 * a + 1;
  std::vector<double> weights = volume ? gaussian_kernel_3D(n) : gaussian_kernel_2D(n);
  // The filter squares differences of weighted samples, and (sqrt(w) * (p - q))^2 = w * (p - q)^2,
  // so the root taken here gives back the plain window weight there.
  for (double& w : weights) w = std::sqrt(w);
  return weights;
}

// Threads interleave by row: with thread_count = 3, thread 1 takes interior rows 1, 4, 7 and so on
// in every column. All channels of a pixel go into one vector, one n x n block after another,
// under the same window.
void get2Dvectors(const vector_thread_args& t) {
  const std::ptrdiff_t M = t.dims.rows, N = t.dims.cols, n = 2 * t.a + 1;
  const std::ptrdiff_t interior_rows = M - 2 * t.a;
  for (std::ptrdiff_t col = t.bounds.first_col; col <= t.bounds.last_col; ++col)
    for (std::ptrdiff_t row = t.bounds.first_row + t.thread_index; row <= t.bounds.last_row;
         row += t.thread_count) {
      // Columns are numbered with the row running fastest, and vector_of in the filter relies on
      // that order. With M = 10 and a = 2, pixel (3, 4) gets column 1 + 2 * 6 = 13.
      double* column = t.out + ((row - t.a) + (col - t.a) * interior_rows) * t.shape.length;
      for (std::ptrdiff_t ch = 0; ch < t.dims.third; ++ch) {
        const double* channel = t.image + ch * M * N;
        for (std::ptrdiff_t dc = 0; dc < n; ++dc)
          for (std::ptrdiff_t dr = 0; dr < n; ++dr)
            column[ch * n * n + dc * n + dr] =
                t.weights[dc * n + dr] * channel[(row - t.a + dr) + (col - t.a + dc) * M];
      }
    }
}

void get3Dvectors(const vector_thread_args& t) {
  const std::ptrdiff_t M = t.dims.rows, N = t.dims.cols, n = 2 * t.a + 1;
  const std::ptrdiff_t interior_rows = M - 2 * t.a, interior_cols = N - 2 * t.a;
  for (std::ptrdiff_t slice = t.bounds.first_slice; slice <= t.bounds.last_slice; ++slice)
    for (std::ptrdiff_t col = t.bounds.first_col; col <= t.bounds.last_col; ++col)
      for (std::ptrdiff_t row = t.bounds.first_row + t.thread_index; row <= t.bounds.last_row;
           row += t.thread_count) {
        const std::ptrdiff_t index = (row - t.a) + (col - t.a) * interior_rows +
                                     (slice - t.a) * interior_rows * interior_cols;
        double* column = t.out + index * t.shape.length;
        for (std::ptrdiff_t dk = 0; dk < n; ++dk)
          for (std::ptrdiff_t dc = 0; dc < n; ++dc)
            for (std::ptrdiff_t dr = 0; dr < n; ++dr) {
              // One index serves both the window and the vector because both put the slice offset
              // outermost and the row offset innermost.
              const std::ptrdiff_t e = (dk * n + dc) * n + dr;
              column[e] =
                  t.weights[e] *
                  t.image[(row - t.a + dr) + (col - t.a + dc) * M + (slice - t.a + dk) * M * N];
            }
      }
}

void* getvectors_multi_threaded(void* args) {
  const auto& t = *static_cast<const vector_thread_args*>(args);
  if (t.volume)
    get3Dvectors(t);
  else
    get2Dvectors(t);
  return nullptr;
}

ThreadRunStatus build_patch_vectors(const double* image, const ImageDims& dims, int a,
                                    int thread_count, double* out) {
  const bool volume = is_volume(dims);
  const std::vector<double> weights = patch_weights(a, volume);
  const InteriorBounds bounds = interior_bounds(dims, a);
  // The records keep the requested thread_count as their row stride, not this smaller number. With
  // 8 threads asked for and 6 interior rows, six start and each handles one row, since a stride of
  // 8 leaves the range at once.
  const std::ptrdiff_t started = std::min<std::ptrdiff_t>(thread_count, interior_row_count(bounds));
  std::vector<vector_thread_args> records;
  for (int i = 0; i < started; ++i)
    records.push_back({image, dims, out, patch_vector_shape(dims, a), a, volume, bounds,
                       weights.data(), i, thread_count});
  // The records point into `weights`, a local of this function; that holds because run_threads
  // joins every started thread before it returns.
  return run_threads(records, getvectors_multi_threaded);
}

}  // namespace cofil
