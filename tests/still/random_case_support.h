// What the bit-for-bit comparisons of the stages against their plain versions
// share: a seeded source of random case parameters, the first element whose
// bits differ, and an orthonormal DCT matrix to stand for the caller's block
// transform.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

namespace cofil::test_support {

class Random {
 public:
  explicit Random(uint32_t seed) : rng_(seed) {}
  double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  template <class T>
  T pick(std::initializer_list<T> v) {
    return v.begin()[between(0, static_cast<int>(v.size()) - 1)];
  }

 private:
  std::mt19937 rng_;
};

// Index of the first element whose bits differ (any NaN equals any NaN), or
// the size when there is none.
inline size_t first_difference(const std::vector<float>& a, const std::vector<float>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    uint32_t x, y;
    std::memcpy(&x, &a[i], 4);
    std::memcpy(&y, &b[i], 4);
    if (x != y) return i;
  }
  return a.size();
}

// The n x n orthonormal DCT-II, column-major.
inline std::vector<float> dct_matrix(int n) {
  std::vector<float> T(n * n);
  for (int k = 0; k < n; ++k)
    for (int x = 0; x < n; ++x)
      T[k + x * n] = static_cast<float>((k == 0 ? std::sqrt(1.0 / n) : std::sqrt(2.0 / n)) *
                                        std::cos((2 * x + 1) * k * M_PI / (2 * n)));
  return T;
}

}  // namespace cofil::test_support
