// Deterministic pseudo-random test images for the patch-filter unit suites.
#pragma once

#include <cstddef>
#include <random>
#include <vector>

#include "image_geometry.hpp"

namespace cofil {

// The product is taken in the type of the dims' fields and only then cast: 9 x 10 x 3 gives 270.
inline std::size_t sample_count(const ImageDims& dims) {
  return static_cast<std::size_t>(dims.rows * dims.cols * dims.third);
}

// Samples are drawn as double and then cast, so one seed gives float and double images equal up to
// rounding.
template <class Sample>
std::vector<Sample> random_image(const ImageDims& dims, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<Sample> image(sample_count(dims));
  for (Sample& v : image) v = static_cast<Sample>(uniform(generator));
  return image;
}

}  // namespace cofil
