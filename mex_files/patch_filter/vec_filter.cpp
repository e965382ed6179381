// Patch-vector filter body, instantiated for double and float samples.
#include "vec_filter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cofil {

// H is the patch radius plus the search radius, lost at both ends of each spatial extent. With a =
// 1 and s = 2, a 10 x 12 x 3 image gives 4 x 6 x 3, its channels kept, while a 10 x 12 x 8 volume
// gives 4 x 6 x 2.
ImageDims filtered_dims(const ImageDims& dims, int H) {
  return {dims.rows - 2 * H, dims.cols - 2 * H, is_volume(dims) ? dims.third - 2 * H : dims.third};
}

namespace {

// The weight of a neighbour whose patch vector lies at squared distance d2, given 1 / (h * h).
// Identical patches weigh 1 for every h, also for h = 0: that is the limit of exp(-d2 / h^2) as
// h goes to 0, where the plain product would be 0 * Inf = NaN. In single precision the
// exponential is evaluated in double and narrowed.
template <class Sample>
Sample patch_weight(Sample d2, Sample inv_h2) {
  if (d2 == 0) return 1;
  // With h = 0 the factor inv_h2 is Inf, so a d2 above zero gives exp(-Inf) = 0 and only identical
  // patches count.
  return static_cast<Sample>(std::exp(static_cast<double>(-d2 * inv_h2)));
}

// Where pixel (row, col[, slice]) finds its patch vector.
template <class Sample>
const Sample* vector_of(const filter_thread_args<Sample>& t, std::ptrdiff_t row, std::ptrdiff_t col,
                        std::ptrdiff_t slice) {
  // The vectors cover pixels at least a from the border, a wider region than the filtered pixels,
  // which stay a + s away. A neighbour up to s off therefore still has a vector: with 10 rows, a =
  // 1 and s = 2, centres run over rows 3 to 6, neighbours over 1 to 8, and these map to 0 to 7 of
  // the 8 stored rows.
  const std::ptrdiff_t rows = t.dims.rows - 2 * t.a, cols = t.dims.cols - 2 * t.a;
  std::ptrdiff_t index = (row - t.a) + (col - t.a) * rows;
  if (t.volume) index += (slice - t.a) * rows * cols;
  return t.vectors + index * t.length;
}

// No window appears here because the vectors already carry its square roots.
template <class Sample>
Sample squared_distance(const Sample* p, const Sample* q, std::size_t length) {
  Sample d2 = 0;
  for (std::size_t j = 0; j < length; ++j) {
    const Sample d = p[j] - q[j];
    d2 += d * d;
  }
  return d2;
}

// The pixel itself enters with the largest neighbour weight, not with its own exp(0) = 1, which
// would swamp the neighbours whenever h is small.
template <class Sample>
Sample centre_weight(Sample wmax) {
  // The floor keeps the divisor wsum + wc above zero when every neighbour weight is 0 or there are
  // no neighbours (s = 0). The output is then pixel * 1e-15 / 1e-15, the pixel itself up to
  // rounding.
  const Sample tiny = static_cast<Sample>(1e-15);
  return wmax > tiny ? wmax : tiny;
}

// The result is Inf for h = 0, and also when h * h underflows, as for a float h of 1e-23;
// patch_weight copes with both.
template <class Sample>
Sample inverse_square(Sample h) {
  return Sample(1) / (h * h);
}

}  // namespace

// Each output pixel is a weighted mean over the (2s + 1) x (2s + 1) search window. The patch
// distance spans all channels, so a single weight per neighbour applies to every channel and the
// colours are averaged alike.
template <class Sample>
void filter2D(const filter_thread_args<Sample>& t) {
  const std::ptrdiff_t M = t.dims.rows, N = t.dims.cols, K = t.dims.third;
  const std::ptrdiff_t Mo = t.out_dims.rows, No = t.out_dims.cols, H = t.a + t.s;
  const Sample inv_h2 = inverse_square(t.h);
  for (std::ptrdiff_t col = t.bounds.first_col; col <= t.bounds.last_col; ++col)
    for (std::ptrdiff_t row = t.bounds.first_row + t.thread_index; row <= t.bounds.last_row;
         row += t.thread_count) {
      const Sample* vp = vector_of(t, row, col, 0);
      // Three entries suffice because this form runs only when t.volume is false, which means a
      // third extent below 4.
      Sample acc[3] = {0, 0, 0};
      Sample wmax = 0, wsum = 0;
      for (std::ptrdiff_t dc = -t.s; dc <= t.s; ++dc)
        for (std::ptrdiff_t dr = -t.s; dr <= t.s; ++dr) {
          // The centre would compare equal to itself and put a weight of 1 into wmax, so it is
          // left out and added after the loops.
          if (dc == 0 && dr == 0) continue;
          const std::ptrdiff_t qr = row + dr, qc = col + dc;
          const Sample w =
              patch_weight(squared_distance(vp, vector_of(t, qr, qc, 0), t.length), inv_h2);
          for (std::ptrdiff_t ch = 0; ch < K; ++ch)
            acc[ch] += w * t.image[qr + qc * M + ch * M * N];
          wmax = std::max(w, wmax);
          wsum += w;
        }
      const Sample wc = centre_weight(wmax);
      // With neighbour weights 0.5 and 0.2 the centre also gets 0.5, and the sum is divided by
      // 1.2. Subtracting H moves the first interior pixel to output position 0.
      for (std::ptrdiff_t ch = 0; ch < K; ++ch)
        t.out[(row - H) + (col - H) * Mo + ch * Mo * No] =
            (t.image[row + col * M + ch * M * N] * wc + acc[ch]) / (wsum + wc);
    }
}

// The same mean as in filter2D for one voxel, with one accumulator since a volume has no channels.
// It only reads the shared arrays and leaves storing the result to filter3D.
template <class Sample>
Sample Filterstep3D(const filter_thread_args<Sample>& t, std::ptrdiff_t row, std::ptrdiff_t col,
                    std::ptrdiff_t slice) {
  const std::ptrdiff_t M = t.dims.rows, N = t.dims.cols;
  const Sample inv_h2 = inverse_square(t.h);
  const Sample* vp = vector_of(t, row, col, slice);
  Sample acc = 0, wmax = 0, wsum = 0;
  for (std::ptrdiff_t dk = -t.s; dk <= t.s; ++dk)
    for (std::ptrdiff_t dc = -t.s; dc <= t.s; ++dc)
      for (std::ptrdiff_t dr = -t.s; dr <= t.s; ++dr) {
        if (dk == 0 && dc == 0 && dr == 0) continue;
        const std::ptrdiff_t qr = row + dr, qc = col + dc, qk = slice + dk;
        const Sample w =
            patch_weight(squared_distance(vp, vector_of(t, qr, qc, qk), t.length), inv_h2);
        acc += w * t.image[qr + qc * M + qk * M * N];
        wmax = std::max(w, wmax);
        wsum += w;
      }
  const Sample wc = centre_weight(wmax);
  return (t.image[row + col * M + slice * M * N] * wc + acc) / (wsum + wc);
}

template <class Sample>
void filter3D(const filter_thread_args<Sample>& t) {
  const std::ptrdiff_t Mo = t.out_dims.rows, No = t.out_dims.cols, H = t.a + t.s;
  for (std::ptrdiff_t slice = t.bounds.first_slice; slice <= t.bounds.last_slice; ++slice)
    for (std::ptrdiff_t col = t.bounds.first_col; col <= t.bounds.last_col; ++col)
      for (std::ptrdiff_t row = t.bounds.first_row + t.thread_index; row <= t.bounds.last_row;
           row += t.thread_count)
        t.out[(row - H) + (col - H) * Mo + (slice - H) * Mo * No] =
            Filterstep3D(t, row, col, slice);
}

// The void pointer carries no sample type, so the instantiation must match the record;
// vecfilter_run picks both from the same Sample.
template <class Sample>
void* filter_multi_threaded(void* args) {
  const auto& t = *static_cast<const filter_thread_args<Sample>*>(args);
  if (t.volume)
    filter3D(t);
  else
    filter2D(t);
  return nullptr;
}

// The caller must pass vectors laid out as build_patch_vectors does for the same dims and a, and
// an image with an interior at margin a + s; neither is checked here. A thread_count below 1
// creates no records, so nothing is written and the status still reports no error.
template <class Sample>
ThreadRunStatus vecfilter_run(const Sample* image, const ImageDims& dims, const Sample* vectors,
                              std::size_t length, int a, int s, Sample h, int thread_count,
                              Sample* out) {
  const int H = a + s;
  const InteriorBounds bounds = interior_bounds(dims, H);
  // Rows are dealt out with stride thread_count, so threads beyond the interior row count would
  // find no row.
  const std::ptrdiff_t started = std::min<std::ptrdiff_t>(thread_count, interior_row_count(bounds));
  std::vector<filter_thread_args<Sample>> records;
  for (int i = 0; i < started; ++i)
    records.push_back({image, dims, filtered_dims(dims, H), vectors, length, a, s, h,
                       is_volume(dims), bounds, out, i, thread_count});
  return run_threads(records, filter_multi_threaded<Sample>);
}

// The templates are defined in this source file, so other sources can link only against the sample
// types instantiated here.
#define COFIL_VECFILTER_INSTANTIATE(Sample)                                                      \
  template void filter2D<Sample>(const filter_thread_args<Sample>&);                             \
  template Sample Filterstep3D<Sample>(const filter_thread_args<Sample>&, std::ptrdiff_t,        \
                                       std::ptrdiff_t, std::ptrdiff_t);                          \
  template void filter3D<Sample>(const filter_thread_args<Sample>&);                             \
  template void* filter_multi_threaded<Sample>(void*);                                           \
  template ThreadRunStatus vecfilter_run<Sample>(const Sample*, const ImageDims&, const Sample*, \
                                                 std::size_t, int, int, Sample, int, Sample*);

COFIL_VECFILTER_INSTANTIATE(double)
COFIL_VECFILTER_INSTANTIATE(float)

}  // namespace cofil
