// The per-coefficient noise model of the coloured-noise first stage: the
// caller's standard deviations floored to a private copy, and the matching
// weights that give quiet coefficients more say (they sum to n², mean 1).
#pragma once

#include <vector>

namespace cofil {

// Entries below this (as doubles) are raised to its single value; NaN stays.
constexpr double kSigmaFloor = 1e-7;

struct NoiseModel {
  std::vector<float> sigma;    // floored, row-major coefficient order
  std::vector<float> weights;  // 1 / (sigma² · mean of 1 / sigma²)

  NoiseModel(const float* coeff_sigma, int coeffs) : sigma(coeffs), weights(coeffs) {
    float q = 0.0f;
    for (int k = 0; k < coeffs; ++k) {
      float s = coeff_sigma[k];
      if (static_cast<double>(s) < kSigmaFloor) s = static_cast<float>(kSigmaFloor);
      sigma[k] = s;
      // Square in single, reciprocal and sum in double, rounded after each term.
      q = static_cast<float>(static_cast<double>(q) + 1.0 / static_cast<double>(s * s));
    }
    const double inv_coeffs = 1.0 / static_cast<double>(static_cast<float>(coeffs));
    const float mean_q = static_cast<float>(static_cast<double>(q) * inv_coeffs);
    for (int k = 0; k < coeffs; ++k) weights[k] = 1.0f / ((sigma[k] * sigma[k]) * mean_q);
  }
};

}  // namespace cofil
