// Matching lists with a threshold per coefficient: coefficient k of a block's
// spectrum is listed when it lies strictly outside ±tp·w[k]. Same record
// format as the still-image lists (a count byte, then ascending indices), so
// their list distance reads them.
#pragma once

#include <cstdint>

namespace cofil::sharpen {

// A NaN coefficient is never listed; a negative tp lists every other one.
inline void build_weighted_list(const float* S, int coeffs, float tp, const float* w,
                                uint8_t* list) {
  int count = 0;
  for (int k = 0; k < coeffs; ++k) {
    if (S[k] > tp * w[k] || S[k] < w[k] * (-tp)) list[1 + count++] = static_cast<uint8_t>(k);
  }
  list[0] = static_cast<uint8_t>(count);
}

}  // namespace cofil::sharpen
