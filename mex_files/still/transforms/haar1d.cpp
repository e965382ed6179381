// 1-D Haar pair along a group. The lengths up to 32 are templates whose loops have constant
// bounds, so each length compiles to straight-line code with one factor per output; the
// 64-value paths scale level by level instead, and their low bits depend on that.
#include "haar1d.h"

#include <array>

#include "lane_isa.h"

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

// The same transforms on kW values of type T at once (T is float, or eight floats as one
// vector value). Row t of the lanes starts at base + t * stride; every lane runs through
// exactly the operations of the one-vector code above, so the vector values only put
// independent lanes side by side. Inlined into each instruction-set form below.
#define COFIL_LANES inline __attribute__((always_inline))

typedef float Lanes8 __attribute__((vector_size(32)));

template <class T>
constexpr int kFloats = sizeof(T) / sizeof(float);

// Vector values go in and out by reference: passed or returned by value, a 32-byte vector
// would take a different calling convention in the baseline form than in the AVX2 one.
template <class T>
COFIL_LANES void loadLanes(T& v, const float* p) {
  __builtin_memcpy(&v, p, sizeof v);
}

template <class T>
COFIL_LANES void storeLanes(float* p, const T& v) {
  __builtin_memcpy(p, &v, sizeof v);
}

template <class T, int kW, int Len, int Level>
COFIL_LANES void forwardLevelsLanes(T (*sums)[kW], float* out, size_t stride) {
  constexpr int w = kFloats<T>;
  if constexpr (Len == 1) {
    constexpr float factor = haar_level_factor[Level - 1];
    for (int j = 0; j < kW; ++j) storeLanes<T>(out + j * w, sums[0][j] * factor);
  } else {
    constexpr int half = Len / 2;
    constexpr float factor = haar_level_factor[Level];
    for (int k = 0; k < half; ++k) {
      float* detail = out + (half + k) * stride;
      for (int j = 0; j < kW; ++j) {
        const T first = sums[2 * k][j];
        const T second = sums[2 * k + 1][j];
        storeLanes<T>(detail + j * w, (first - second) * factor);
        sums[k][j] = first + second;
      }
    }
    forwardLevelsLanes<T, kW, half, Level + 1>(sums, out, stride);
  }
}

template <class T, int kW, int N>
COFIL_LANES void forwardTreeLanes(const float* in, float* out, size_t stride) {
  constexpr int w = kFloats<T>;
  constexpr int half = N / 2;
  constexpr float factor = haar_level_factor[1];
  T sums[half][kW];
  for (int k = 0; k < half; ++k) {
    const float* first = in + 2 * k * stride;
    const float* second = first + stride;
    float* detail = out + (half + k) * stride;
    for (int j = 0; j < kW; ++j) {
      T a, b;
      loadLanes(a, first + j * w);
      loadLanes(b, second + j * w);
      storeLanes<T>(detail + j * w, (a - b) * factor);
      sums[k][j] = a + b;
    }
  }
  forwardLevelsLanes<T, kW, half, 2>(sums, out, stride);
}

template <class T, int kW>
COFIL_LANES void forward64Lanes(const float* in, float* out, size_t stride) {
  constexpr int w = kFloats<T>;
  constexpr float factor = haar_level_factor[1];
  T approx[32][kW];
  for (int k = 0; k < 32; ++k) {
    const float* first = in + 2 * k * stride;
    const float* second = first + stride;
    float* detail = out + (32 + k) * stride;
    for (int j = 0; j < kW; ++j) {
      T a, b;
      loadLanes(a, first + j * w);
      loadLanes(b, second + j * w);
      approx[k][j] = (a + b) * factor;
      storeLanes<T>(detail + j * w, (a - b) * factor);
    }
  }
  forwardLevelsLanes<T, kW, 32, 1>(approx, out, stride);
}

template <class T, int kW, int Len, int N>
COFIL_LANES void inverseLevelsLanes(const T (*scaled)[kW], const T (*approx)[kW], float* out,
                                    size_t stride) {
  constexpr int w = kFloats<T>;
  T next[2 * Len][kW];
  for (int k = 0; k < Len; ++k) {
    for (int j = 0; j < kW; ++j) {
      const T even = scaled[Len + k][j] + approx[k][j];
      const T odd = approx[k][j] - scaled[Len + k][j];
      if constexpr (2 * Len == N) {
        storeLanes<T>(out + 2 * k * stride + j * w, even);
        storeLanes<T>(out + (2 * k + 1) * stride + j * w, odd);
      } else {
        next[2 * k][j] = even;
        next[2 * k + 1][j] = odd;
      }
    }
  }
  if constexpr (2 * Len < N) inverseLevelsLanes<T, kW, 2 * Len, N>(scaled, next, out, stride);
}

template <class T, int kW, int N>
COFIL_LANES void inverseTreeLanes(const float* in, float* out, size_t stride) {
  constexpr int w = kFloats<T>;
  static constexpr std::array<float, N> factors = inversePrescale<N>();
  T scaled[N][kW];
  for (int k = 0; k < N; ++k) {
    const float* row = in + k * stride;
    for (int j = 0; j < kW; ++j) {
      T v;
      loadLanes(v, row + j * w);
      scaled[k][j] = v * factors[k];
    }
  }
  inverseLevelsLanes<T, kW, 1, N>(scaled, scaled, out, stride);
}

// Level h combines the h values built so far with the input's rows h ... 2h - 1, which no
// earlier level has replaced.
template <class T, int kW>
COFIL_LANES void inverse64Lanes(const float* in, float* out, size_t stride) {
  constexpr int w = kFloats<T>;
  constexpr float factor = haar_level_factor[1];
  T buffers[2][64][kW];
  for (int j = 0; j < kW; ++j) loadLanes(buffers[0][0][j], in + j * w);
  int from = 0;
  for (int h = 1; 2 * h <= 64; h *= 2) {
    for (int k = 0; k < h; ++k) {
      const float* detail = in + (h + k) * stride;
      for (int j = 0; j < kW; ++j) {
        const T a = buffers[from][k][j];
        T d;
        loadLanes(d, detail + j * w);
        const T even = (a + d) * factor;
        const T odd = (a - d) * factor;
        if (2 * h == 64) {
          storeLanes<T>(out + 2 * k * stride + j * w, even);
          storeLanes<T>(out + (2 * k + 1) * stride + j * w, odd);
        } else {
          buffers[1 - from][2 * k][j] = even;
          buffers[1 - from][2 * k + 1][j] = odd;
        }
      }
    }
    from = 1 - from;
  }
}

template <class T, int kW>
COFIL_LANES void forwardChunk(const float* in, float* out, int n, size_t stride) {
  constexpr int w = kFloats<T>;
  switch (n) {
    case 1:
      for (int j = 0; j < kW; ++j) __builtin_memcpy(out + j * w, in + j * w, sizeof(T));
      break;
    case 2:
      forwardTreeLanes<T, kW, 2>(in, out, stride);
      break;
    case 4:
      forwardTreeLanes<T, kW, 4>(in, out, stride);
      break;
    case 8:
      forwardTreeLanes<T, kW, 8>(in, out, stride);
      break;
    case 16:
      forwardTreeLanes<T, kW, 16>(in, out, stride);
      break;
    case 32:
      forwardTreeLanes<T, kW, 32>(in, out, stride);
      break;
    case 64:
      forward64Lanes<T, kW>(in, out, stride);
      break;
    default:
      break;
  }
}

template <class T, int kW>
COFIL_LANES void inverseChunk(const float* in, float* out, int n, size_t stride) {
  constexpr int w = kFloats<T>;
  constexpr float factor = haar_level_factor[1];
  switch (n) {
    case 1:
      for (int j = 0; j < kW; ++j) __builtin_memcpy(out + j * w, in + j * w, sizeof(T));
      break;
    case 2:
      for (int j = 0; j < kW; ++j) {
        T a, b;
        loadLanes(a, in + j * w);
        loadLanes(b, in + stride + j * w);
        storeLanes<T>(out + j * w, (a + b) * factor);
        storeLanes<T>(out + stride + j * w, (a - b) * factor);
      }
      break;
    case 4:
      inverseTreeLanes<T, kW, 4>(in, out, stride);
      break;
    case 8:
      inverseTreeLanes<T, kW, 8>(in, out, stride);
      break;
    case 16:
      inverseTreeLanes<T, kW, 16>(in, out, stride);
      break;
    case 32:
      inverseTreeLanes<T, kW, 32>(in, out, stride);
      break;
    case 64:
      inverse64Lanes<T, kW>(in, out, stride);
      break;
    default:
      break;
  }
}

// Sixteen lanes per pass (two vector values, one 256-bit register each with AVX2); the
// remainder lane by lane.
constexpr int kChunk = 16;

template <bool kForward>
COFIL_LANES void allLanes(const float* in, float* out, int n, int lanes, size_t stride) {
  int j = 0;
  for (; j + kChunk <= lanes; j += kChunk) {
    if (kForward)
      forwardChunk<Lanes8, kChunk / 8>(in + j, out + j, n, stride);
    else
      inverseChunk<Lanes8, kChunk / 8>(in + j, out + j, n, stride);
  }
  for (; j < lanes; ++j) {
    if (kForward)
      forwardChunk<float, 1>(in + j, out + j, n, stride);
    else
      inverseChunk<float, 1>(in + j, out + j, n, stride);
  }
}

template <bool kForward>
void lanesBaseline(const float* in, float* out, int n, int lanes, size_t stride) {
  allLanes<kForward>(in, out, n, lanes, stride);
}

template <bool kForward>
__attribute__((target("avx2"))) void lanesAvx2(const float* in, float* out, int n, int lanes,
                                               size_t stride) {
  allLanes<kForward>(in, out, n, lanes, stride);
}

template <bool kForward>
void lanesWith(cofil::LaneIsa isa, const float* in, float* out, int n, int lanes, size_t stride) {
  switch (isa) {
    case cofil::LaneIsa::kAvx2:
      lanesAvx2<kForward>(in, out, n, lanes, stride);
      break;
    default:
      lanesBaseline<kForward>(in, out, n, lanes, stride);
      break;
  }
}

#undef COFIL_LANES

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

void for1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride,
                    cofil::LaneIsa isa) {
  lanesWith<true>(isa, in, out, n, lanes, stride);
}

void inv1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride,
                    cofil::LaneIsa isa) {
  lanesWith<false>(isa, in, out, n, lanes, stride);
}

void for1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride) {
  for1DHaarLanes(in, out, n, lanes, stride, cofil::lane_isa());
}

void inv1DHaarLanes(const float* in, float* out, int n, int lanes, size_t stride) {
  inv1DHaarLanes(in, out, n, lanes, stride, cofil::lane_isa());
}
