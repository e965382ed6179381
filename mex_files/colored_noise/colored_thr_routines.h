// The coloured-noise hard-thresholding routines and the choice among them.
// Every routine takes the same parameter list; the fixed-size copies compute
// what the general routine computes for their block size.
#pragma once

namespace cofil {

struct ColoredThrParams {
  const double* noisy;  // M x N, column-major
  float* estimate;      // M x N, written
  int M;
  int N;
  int block_size;
  int max_group_size;
  int step;
  float prefilter_factor;
  float threshold_factor;
  float match_threshold;
  long long ring_rows;  // ring_rows_for(search_radius)
  float prefilter_scale;
  int sparse_count_threshold;
  const float* fwd_block_transform;
  const float* inv_block_transform;
  const float* const* fwd_group_tables;  // entry K - 1: K x K matrix
  const float* const* inv_group_tables;
  const float* coeff_sigma;
  const double* kaiser_window;
  int predict_radius;
  int full_search_period;
};

void cofil_thr_colored_noise(const ColoredThrParams& p);
void cofil_thr_colored_noise_7(const ColoredThrParams& p);
void cofil_thr_colored_noise_8(const ColoredThrParams& p);
void cofil_thr_colored_noise_9(const ColoredThrParams& p);
void cofil_thr_colored_noise_10(const ColoredThrParams& p);
void cofil_thr_colored_noise_11(const ColoredThrParams& p);
void cofil_thr_colored_noise_13(const ColoredThrParams& p);
void cofil_thr_colored_noise_8_bior15_2level(const ColoredThrParams& p);
void cofil_thr_colored_noise_8_bior15(const ColoredThrParams& p);
void cofil_thr_colored_noise_thr2D(const ColoredThrParams& p);
void cofil_thr_colored_noise_thr2D_11(const ColoredThrParams& p);
void cofil_thr_colored_noise_thr2D_12(const ColoredThrParams& p);
void cofil_thr_colored_noise_thr2D_13(const ColoredThrParams& p);
void cofil_thr_colored_noise_any1D_thr2D(const ColoredThrParams& p);
void cofil_thr_colored_noise_any1D_thr2D_8(const ColoredThrParams& p);

using ColoredThrRoutine = void (*)(const ColoredThrParams&);

// Which fixed biorthogonal transform the forward block transform names (only
// read for 8 x 8 blocks without prefilter or cells; the two-level one first).
struct Bior15Fingerprints {
  bool two_level;
  bool three_level;
};

// The routine for this call: by prefilter_factor, the cells and the block size,
// and for 8 x 8 blocks without either by the transform fingerprints.
ColoredThrRoutine select_thr_colored_noise(const ColoredThrParams& p, bool group_cells_empty,
                                           const Bior15Fingerprints& named);

}  // namespace cofil
