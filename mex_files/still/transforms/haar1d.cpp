// 1-D Haar pair along a group. The lengths up to 32 are templates whose loops have constant
// bounds, so each length compiles to straight-line code with one factor per output; the
// 64-value paths scale level by level instead, and their low bits depend on that.
#include "haar1d.h"

#include <array>

namespace {

constexpr int log2Length(int n) { return n <= 1 ? 0 : 1 + log2Length(n / 2); }

// Forward tree from level `Level` on: `sums` holds the `Len` unscaled sums of the level below
// and is overwritten by the pairwise sums, so S_L[0] is always a balanced tree of additions.
template <int Len, int Level>
inline void forwardLevels(float* sums, float* out) {
  if constexpr (Len == 1) {
    out[0] = sums[0] * haar_level_factor[Level - 1];
  } else {
    constexpr int half = Len / 2;
    constexpr float factor = haar_level_factor[Level];
    for (int k = 0; k < half; ++k) {
      const float first = sums[2 * k];
      const float second = sums[2 * k + 1];
      out[half + k] = (first - second) * factor;
      sums[k] = first + second;
    }
    forwardLevels<half, Level + 1>(sums, out);
  }
}

template <int N>
inline void forwardTree(const float* in, float* out) {
  float sums[N];
  for (int k = 0; k < N; ++k) sums[k] = in[k];
  forwardLevels<N, 1>(sums, out);
}

// Finest level scaled at once, details parked in in[0..31], then the 32-value tree on the
// scaled approximations.
void forward64(float* in, float* out) {
  constexpr float factor = haar_level_factor[1];
  float approx[32];
  for (int k = 0; k < 32; ++k) {
    const float first = in[2 * k];
    const float second = in[2 * k + 1];
    approx[k] = (first + second) * factor;
    in[k] = (first - second) * factor;
  }
  for (int k = 0; k < 32; ++k) out[32 + k] = in[k];
  forwardLevels<32, 1>(approx, out);
}

// Pre-scale factor of every input of the inverse of length N: the DC and the coarsest detail
// take c_m, the details of level L take c_L.
template <int N>
constexpr std::array<float, N> inversePrescale() {
  constexpr int m = log2Length(N);
  std::array<float, N> factors{};
  factors[0] = haar_level_factor[m];
  for (int j = 1; j <= m; ++j) {
    for (int k = 1 << (j - 1); k < (1 << j); ++k) factors[k] = haar_level_factor[m - j + 1];
  }
  return factors;
}

// Coarse to fine without further factors: `approx` holds the Len values built so far, each
// level doubles them until the last writes the output.
template <int Len, int N>
inline void inverseLevels(const float* scaled, const float* approx, float* out) {
  float next[2 * Len];
  float* target = 2 * Len == N ? out : next;
  for (int k = 0; k < Len; ++k) {
    target[2 * k] = scaled[Len + k] + approx[k];
    target[2 * k + 1] = approx[k] - scaled[Len + k];
  }
  if constexpr (2 * Len < N) inverseLevels<2 * Len, N>(scaled, next, out);
}

template <int N>
inline void inverseTree(float* in, float* out) {
  static constexpr std::array<float, N> factors = inversePrescale<N>();
  float scaled[N];
  for (int k = 0; k < N; ++k) {
    scaled[k] = in[k] * factors[k];
    in[k] = scaled[k];
  }
  inverseLevels<1, N>(scaled, scaled, out);
}

void inverse64(float* in, float* out) {
  constexpr float factor = haar_level_factor[1];
  for (int k = 0; k < 64; ++k) out[k] = in[k];
  for (int h = 1; 2 * h <= 64; h *= 2) {
    for (int k = 0; k < h; ++k) {
      in[2 * k] = (out[k] + out[h + k]) * factor;
      in[2 * k + 1] = (out[k] - out[h + k]) * factor;
    }
    for (int k = 0; k < 2 * h; ++k) out[k] = in[k];
  }
}

}  // namespace

void for1DHaar(float* in, float* out, int n) {
  switch (n) {
    case 1:
      out[0] = in[0];
      break;
    case 2:
      forwardTree<2>(in, out);
      break;
    case 4:
      forwardTree<4>(in, out);
      break;
    case 8:
      forwardTree<8>(in, out);
      break;
    case 16:
      forwardTree<16>(in, out);
      break;
    case 32:
      forwardTree<32>(in, out);
      break;
    case 64:
      forward64(in, out);
      break;
    default:
      break;
  }
}

void inv1DHaar(float* in, float* out, int n) {
  constexpr float factor = haar_level_factor[1];
  switch (n) {
    case 1:
      out[0] = in[0];
      break;
    case 2:
      // Unlike the longer lengths, the two values are combined before the single factor.
      out[0] = (in[0] + in[1]) * factor;
      out[1] = (in[0] - in[1]) * factor;
      break;
    case 4:
      inverseTree<4>(in, out);
      break;
    case 8:
      inverseTree<8>(in, out);
      break;
    case 16:
      inverseTree<16>(in, out);
      break;
    case 32:
      inverseTree<32>(in, out);
      break;
    case 64:
      inverse64(in, out);
      break;
    default:
      break;
  }
}
