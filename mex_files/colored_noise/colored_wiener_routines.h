// The coloured-noise Wiener routines and the choice among them. The
// fixed-size copies compute what the general routine of their kind computes.
#pragma once

namespace cofil {

struct ColoredWienerParams {
  const double* noisy;          // M x N, column-major
  const float* basic_estimate;  // M x N, the first stage's result
  float* estimate;              // M x N, written
  int M;
  int N;
  int block_size;
  int max_group_size;
  int step;
  float wiener_cut_factor;
  float match_threshold;
  long long ring_rows;  // ring_rows_for(search_radius)
  const float* coeff_sigma;
  const float* fwd_block_transform;
  const float* inv_block_transform;
  const float* const* fwd_group_tables;  // entry K - 1: K x K matrix
  const float* const* inv_group_tables;
  const double* kaiser_window;
  int predict_radius;
  int full_search_period;
};

void cofil_wiener_colored_noise(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_8(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_9(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_10(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_11(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_8_dct(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_any1D(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_any1D_8(const ColoredWienerParams& p);
void cofil_wiener_colored_noise_any1D_11(const ColoredWienerParams& p);

using ColoredWienerRoutine = void (*)(const ColoredWienerParams&);

// The routine for this call: by the cells and the block size, and for 8 x 8
// blocks without cells by whether the forward transform names the DCT-II.
ColoredWienerRoutine select_wiener_colored_noise(const ColoredWienerParams& p,
                                                 bool group_cells_empty, bool names_dct);

}  // namespace cofil
