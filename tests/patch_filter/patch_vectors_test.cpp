// Patch-vector builder: squared column distances are Gaussian-weighted patch SSDs, a radius of 0
// gives the pixels themselves, and any thread count writes every column, the same way.
#include "patch_vectors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "test_images.hpp"

namespace cofil {
namespace {

// Zero-based patch centre in full-image coordinates. The indices are signed so that negative patch
// offsets can be added directly; slice has no effect when the image is not a volume.
struct Voxel {
  std::ptrdiff_t row, col, slice;
};

// Column-major lookup, row varying fastest: in a 9 x 8 x 3 image, (2, 1, 1) is element 2 + 1 * 9 +
// 1 * 72 = 83. There is no bounds check, so callers keep centre plus offset inside the image.
double pixel(const std::vector<double>& image, const ImageDims& d, std::ptrdiff_t row,
             std::ptrdiff_t col, std::ptrdiff_t third) {
  return image[row + col * d.rows + third * d.rows * d.cols];
}

// Sum over the patch (and channels) of G * (I(p + o) - I(q + o))^2, G the Gaussian of standard
// deviation n / 4 normalised to sum 1, written out here independently of the builder.
double weighted_ssd(const std::vector<double>& image, const ImageDims& d, int a, Voxel p, Voxel q) {
  const bool volume = is_volume(d);
  const int ka = volume ? a : 0;
  const double sigma = (2 * a + 1) / 4.0;
  double total = 0, ssd = 0;
  for (int dk = -ka; dk <= ka; ++dk)
    for (int dc = -a; dc <= a; ++dc)
      for (int dr = -a; dr <= a; ++dr) {
        const double g = std::exp(-(dr * dr + dc * dc + dk * dk) / (2 * sigma * sigma));
        // Added once per offset, outside the channel loop, so channels are summed rather than
        // averaged.
        total += g;
        // In a volume the third index already moves with dk, so one pass suffices; otherwise dk
        // stays 0 and this loop walks the channels.
        for (std::ptrdiff_t ch = 0; ch < (volume ? 1 : d.third); ++ch) {
          const double diff = pixel(image, d, p.row + dr, p.col + dc, volume ? p.slice + dk : ch) -
                              pixel(image, d, q.row + dr, q.col + dc, volume ? q.slice + dk : ch);
          ssd += g * diff * diff;
        }
      }
  return ssd / total;
}

double column_distance(const std::vector<double>& vectors, const ImageDims& d, int a, Voxel p,
                       Voxel q) {
  const std::size_t length = patch_vector_shape(d, a).length;
  const auto column = [&](Voxel v) {
    // Columns are numbered over interior centres only, hence the shift by a. For the 7 x 8 x 6
    // volume with a = 1 there are 5 interior rows and 6 columns, so centre (2, 3, 1) is column 1 +
    // 2 * 5 + 0 = 11.
    const std::ptrdiff_t rows = d.rows - 2 * a, cols = d.cols - 2 * a;
    const std::ptrdiff_t slice = is_volume(d) ? v.slice - a : 0;
    return &vectors[((v.row - a) + (v.col - a) * rows + slice * rows * cols) * length];
  };
  const double *vp = column(p), *vq = column(q);
  double d2 = 0;
  for (std::size_t j = 0; j < length; ++j) d2 += (vp[j] - vq[j]) * (vp[j] - vq[j]);
  return d2;
}

std::vector<double> build(const std::vector<double>& image, const ImageDims& dims, int a,
                          int thread_count) {
  const PatchVectorShape shape = patch_vector_shape(dims, a);
  // NaN marks entries the builder never wrote; it survives the distance sums and fails any later
  // comparison.
  std::vector<double> out(shape.length * shape.count, std::numeric_limits<double>::quiet_NaN());
  const ThreadRunStatus status =
      build_patch_vectors(image.data(), dims, a, thread_count, out.data());
  EXPECT_EQ(status.error, 0);
  return out;
}

struct ImageCase {
  const char* name;
  ImageDims dims;
  int a;
};

// Each radius leaves at least two interior rows and columns, which the inner corner below relies
// on: grey has 9 - 6 = 3 rows and 8 - 6 = 2 columns.
const ImageCase kImages[] = {
    {"grey", {9, 8, 1}, 3},
    {"colour", {9, 8, 3}, 2},
    {"volume", {7, 8, 6}, 1},
};

TEST(PatchVectors, SquaredColumnDistanceIsGaussianWeightedPatchSsd) {
  for (const ImageCase& c : kImages) {
    SCOPED_TRACE(c.name);
    const std::vector<double> image = random_image<double>(c.dims, 11);
    const std::vector<double> vectors = build(image, c.dims, c.a, 2);
    const InteriorBounds b = interior_bounds(c.dims, c.a);
    const Voxel corners[] = {{b.first_row, b.first_col, b.first_slice},
                             {b.last_row, b.last_col, b.last_slice},
                             {b.last_row, b.first_col, b.last_slice},
                             {b.first_row + 1, b.last_col - 1, b.first_slice}};
    // Pairs with p equal to q are included: their expected distance is 0, where the 1 in the
    // tolerance keeps it from vanishing.
    for (const Voxel& p : corners)
      for (const Voxel& q : corners) {
        const double expected = weighted_ssd(image, c.dims, c.a, p, q);
        EXPECT_NEAR(column_distance(vectors, c.dims, c.a, p, q), expected, 1e-13 * (1 + expected));
      }
  }
}

TEST(PatchVectors, RadiusZeroHoldsEachPixelsChannelsTimesTheUnitWindowRoot) {
  const ImageDims dims{4, 5, 3};
  const std::vector<double> image = random_image<double>(dims, 5);
  const std::vector<double> vectors = build(image, dims, 0, 3);
  // Slightly below 1, because 1e-15 is several times the spacing of doubles at 1. The comparison
  // is exact, so leaving the factor out would fail.
  const double factor = std::sqrt(1.0 / (1.0 + 1e-15));
  for (std::ptrdiff_t col = 0; col < dims.cols; ++col)
    for (std::ptrdiff_t row = 0; row < dims.rows; ++row)
      for (std::ptrdiff_t ch = 0; ch < dims.third; ++ch)
        EXPECT_EQ(vectors[(row + col * dims.rows) * 3 + ch],
                  factor * pixel(image, dims, row, col, ch));
}

// Three interior rows: thread counts above three must still leave no column unwritten.
TEST(PatchVectors, AnyThreadCountWritesEveryColumnIdentically) {
  for (const ImageDims dims : {ImageDims{5, 6, 3}, ImageDims{5, 6, 4}}) {
    const std::vector<double> image = random_image<double>(dims, 3);
    const std::vector<double> one = build(image, dims, 1, 1);
    // Must precede the byte comparison, which would accept identical NaNs left unwritten in both
    // results.
    for (double v : one) ASSERT_FALSE(std::isnan(v));
    for (int threads : {2, 3, 7, 50}) {
      const std::vector<double> many = build(image, dims, 1, threads);
      // Compares bytes, so even a zero of the other sign counts as a difference.
      EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(double)), 0)
          << threads << " threads, third extent " << dims.third;
    }
  }
}

}  // namespace
}  // namespace cofil
