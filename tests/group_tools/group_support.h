// Fixtures of the group-processor tests: small images, match tables and
// transform sets, and bit-exact comparison.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "group_record.h"

namespace cofil::group_tools::fixtures {

inline std::vector<float> random_values(std::size_t count, unsigned seed, float lo = -1.0f,
                                        float hi = 1.0f) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(lo, hi);
  std::vector<float> v(count);
  for (float& x : v) x = u(rng);
  return v;
}

inline std::vector<float> identity(int n) {
  std::vector<float> I(static_cast<std::size_t>(n) * n, 0.0f);
  for (int i = 0; i < n; ++i) I[i + i * n] = 1.0f;
  return I;
}

// Orthonormal DCT-II, column-major.
inline std::vector<float> dct_matrix(int n) {
  std::vector<float> D(static_cast<std::size_t>(n) * n);
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      const double c = k == 0 ? std::sqrt(1.0 / n) : std::sqrt(2.0 / n);
      D[k + j * n] = static_cast<float>(c * std::cos(M_PI * (2 * j + 1) * k / (2.0 * n)));
    }
  return D;
}

inline std::vector<float> transposed(const std::vector<float>& A, int n) {
  std::vector<float> T(A.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) T[j + i * n] = A[i + j * n];
  return T;
}

// Keeps the matrices that a TransformSet points at.
struct Transforms {
  std::vector<float> A, B;
  std::vector<std::vector<float>> F, Gm;  // entry k - 1
  TransformSet set;

  // Matrix group transforms for every k up to d from make(k), or Haar.
  template <class Make>
  Transforms(int n, int d, std::vector<float> a, std::vector<float> b, bool haar, Make make)
      : A(std::move(a)), B(std::move(b)), F(d), Gm(d) {
    set.n = n;
    set.d = d;
    set.haar = haar;
    set.fwd.assign(d, nullptr);
    set.inv.assign(d, nullptr);
    if (!haar) {
      for (int k = 1; k <= d; ++k) {
        F[k - 1] = make(k, 0);
        Gm[k - 1] = make(k, 1);
        set.fwd[k - 1] = F[k - 1].data();
        set.inv[k - 1] = Gm[k - 1].data();
      }
    }
    set.fwd_block = A.data();
    set.inv_block = B.data();
    set.nonseparable = static_cast<int>(A.size()) != n * n;
  }
};

inline void expect_same_bits(const float* a, const float* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t x, y;
    std::memcpy(&x, a + i, 4);
    std::memcpy(&y, b + i, 4);
    if (std::isnan(a[i]) && std::isnan(b[i])) continue;
    ASSERT_EQ(x, y) << "element " << i << ": " << a[i] << " vs " << b[i];
  }
}

}  // namespace cofil::group_tools::fixtures
