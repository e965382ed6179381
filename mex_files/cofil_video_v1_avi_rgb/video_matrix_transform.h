// The caller's matrix pair as the video-file stages apply it to a block. The sums are the
// still engine's MatrixBlockTransformOf's, term for term and in the same order (so the same
// bits); each is kept in a register rather than updated in memory row by row, which makes the
// stages' matrix instances about a third faster (bench_video_file_stages).
#pragma once

#include <cstddef>
#include <vector>

namespace cofil::avi_video {

// Spectrum T.X.T^T of a row-major block X, T column-major; the inverse P^T.S.P.
template <int FixedN1>
class VideoMatrixTransform {
 public:
  VideoMatrixTransform(int n, const float* T, const float* P)
      : T_(T), P_(P), runtime_n_(n), scratch_(static_cast<size_t>(n) * n) {}

  int n() const { return FixedN1 > 0 ? FixedN1 : runtime_n_; }

  void forward(const float* block, float* spectrum) {
    const int N = n();
    const float* T = T_;
    float* scratch = scratch_.data();
    for (int a = 0; a < N; ++a)
      for (int j = 0; j < N; ++j) {
        float s = block[a * N] * T[j];
        for (int i = 1; i < N; ++i) s += block[a * N + i] * T[j + N * i];
        scratch[a * N + j] = s;
      }
    for (int r = 0; r < N; ++r)
      for (int j = 0; j < N; ++j) {
        float s = T[r] * scratch[j];
        for (int i = 1; i < N; ++i) s += T[r + N * i] * scratch[i * N + j];
        spectrum[r * N + j] = s;
      }
  }

  void inverse(const float* spectrum, float* block) {
    const int N = n();
    const float* P = P_;
    float* scratch = scratch_.data();
    for (int r = 0; r < N; ++r)
      for (int j = 0; j < N; ++j) {
        float s = P[N * r] * spectrum[j];
        for (int m = 1; m < N; ++m) s += P[m + N * r] * spectrum[m * N + j];
        scratch[r * N + j] = s;
      }
    for (int r = 0; r < N; ++r)
      for (int j = 0; j < N; ++j) {
        float s = scratch[r * N] * P[N * j];
        for (int m = 1; m < N; ++m) s += scratch[r * N + m] * P[m + N * j];
        block[r * N + j] = s;
      }
  }

 private:
  const float* T_;
  const float* P_;
  int runtime_n_;
  std::vector<float> scratch_;
};

}  // namespace cofil::avi_video
