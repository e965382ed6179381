// Patch-vector filter, in both sample types: with weights that are 1 for identical patch vectors
// and 0 otherwise (identical vectors, h = 0, or h far below every distance) each output pixel is
// the plain mean of the window pixels whose vector equals its own, the pixel included.
#include "vec_filter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "patch_vectors.hpp"
#include "test_images.hpp"

namespace cofil {
namespace {

using Label = double (*)(std::ptrdiff_t row, std::ptrdiff_t col, std::ptrdiff_t slice);

double same_everywhere(std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t) { return 3; }
// The term 3 * c vanishes modulo 3, so the label depends on row and slice only. In slice 0, rows
// 0, 3 and 6 get label 0 and the other rows label 1, since r * r % 3 is never 2.
double three_classes(std::ptrdiff_t r, std::ptrdiff_t c, std::ptrdiff_t k) {
  return static_cast<double>((r * r + 3 * c + k) % 3);
}
// Labels are distinct while rows and columns stay below 100. Two of them then differ by at least
// 1, a thousand times the h of 1e-3 used with this function.
double all_different(std::ptrdiff_t r, std::ptrdiff_t c, std::ptrdiff_t k) {
  return static_cast<double>(r + 100 * c + 10000 * k);
}

struct FilterCase {
  const char* name;
  ImageDims dims;
  int a, s;
  double h;
  Label label;
};

const FilterCase kCases[] = {
    {"identical vectors, colour: box mean", {9, 10, 3}, 1, 2, 0.3, same_everywhere},
    {"identical vectors, volume: box mean", {8, 9, 7}, 1, 1, 0.3, same_everywhere},
    {"identical vectors, h = 0: box mean, no NaN", {9, 10, 3}, 1, 2, 0.0, same_everywhere},
    {"h = 0, colour: mean over identical patches", {11, 10, 3}, 1, 2, 0.0, three_classes},
    {"h = 0, volume: mean over identical patches", {8, 9, 7}, 1, 1, 0.0, three_classes},
    {"h far below every distance: the input", {9, 10, 1}, 2, 1, 1e-3, all_different},
    {"no neighbours (s = 0): the input", {7, 6, 3}, 1, 0, 0.3, same_everywhere},
};

// Two-element patch vectors: the pixel's label, then a constant.
template <class Sample>
std::vector<Sample> label_vectors(const ImageDims& d, int a, Label label) {
  // Vectors exist only for pixels at least the bounds' margin for a inside the image, stored with
  // rows fastest, then columns, then slices.
  const InteriorBounds b = interior_bounds(d, a);
  std::vector<Sample> vectors;
  for (std::ptrdiff_t k = b.first_slice; k <= b.last_slice; ++k)
    for (std::ptrdiff_t c = b.first_col; c <= b.last_col; ++c)
      for (std::ptrdiff_t r = b.first_row; r <= b.last_row; ++r) {
        vectors.push_back(static_cast<Sample>(label(r, c, k)));
        // Being equal in every vector, this element adds nothing to a distance, so the label alone
        // decides whether two vectors match.
        vectors.push_back(static_cast<Sample>(0.5));
      }
  return vectors;
}

template <class Sample>
double mean_of_same_label(const std::vector<Sample>& image, const FilterCase& fc,
                          std::ptrdiff_t row, std::ptrdiff_t col, std::ptrdiff_t slice,
                          std::ptrdiff_t ch) {
  const ImageDims& d = fc.dims;
  // A colour image has no slice window: k stays at 0 and ch picks the plane.
  const int ks = is_volume(d) ? fc.s : 0;
  double sum = 0;
  int count = 0;
  for (int dk = -ks; dk <= ks; ++dk)
    for (int dc = -fc.s; dc <= fc.s; ++dc)
      for (int dr = -fc.s; dr <= fc.s; ++dr) {
        const std::ptrdiff_t r = row + dr, c = col + dc, k = slice + dk;
        // Exact comparison is sound because labels are small whole numbers. The centre pixel
        // matches itself, so count is at least 1 and the division below is defined.
        if (fc.label(r, c, k) != fc.label(row, col, slice)) continue;
        sum += image[r + c * d.rows + (is_volume(d) ? k : ch) * d.rows * d.cols];
        ++count;
      }
  return sum / count;
}

template <class Sample>
class VecFilter : public ::testing::Test {};
using SampleTypes = ::testing::Types<double, float>;
TYPED_TEST_SUITE(VecFilter, SampleTypes);

TYPED_TEST(VecFilter, WeightsOfOneOrZeroGiveTheMeanOverIdenticalPatches) {
  using Sample = TypeParam;
  // The reference mean is summed in double for both sample types, so the float tolerance has to
  // cover the rounding of a float result.
  const double tolerance = sizeof(Sample) == sizeof(double) ? 1e-13 : 2e-6;
  for (const FilterCase& fc : kCases) {
    SCOPED_TRACE(fc.name);
    const ImageDims& d = fc.dims;
    // A window pixel lies up to s away and its patch reaches a further, so output starts H pixels
    // in. With a = 1 and s = 2, pixel (3, 3) is output index 0.
    const int H = fc.a + fc.s;
    const std::vector<Sample> image = random_image<Sample>(d, 17);
    const std::vector<Sample> vectors = label_vectors<Sample>(d, fc.a, fc.label);
    const ImageDims od = filtered_dims(d, H);
    std::vector<Sample> out(sample_count(od));
    const ThreadRunStatus status = vecfilter_run(image.data(), d, vectors.data(), 2, fc.a, fc.s,
                                                 static_cast<Sample>(fc.h), 3, out.data());
    // Stop here on an error, since out would not hold a result worth comparing.
    ASSERT_EQ(status.error, 0);

    const bool volume = is_volume(d);
    const InteriorBounds b = interior_bounds(d, H);
    for (std::ptrdiff_t k = 0; k < od.third; ++k)
      for (std::ptrdiff_t c = b.first_col; c <= b.last_col; ++c)
        for (std::ptrdiff_t r = b.first_row; r <= b.last_row; ++r) {
          // A volume loses H slices at its start, so output slice 0 is input slice H. In a colour
          // image the third index is the channel and is not shifted.
          const std::ptrdiff_t slice = volume ? k + H : 0, ch = volume ? 0 : k;
          const double expected = mean_of_same_label(image, fc, r, c, slice, ch);
          ASSERT_NEAR(out[(r - H) + (c - H) * od.rows + k * od.rows * od.cols], expected, tolerance)
              << "pixel " << r << ", " << c << ", " << k;
        }
  }
}

}  // namespace
}  // namespace cofil
