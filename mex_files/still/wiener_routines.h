// The grayscale Wiener routines and their dispatcher.
#pragma once

namespace cofil {

struct WienerParams {
  const float* noisy;           // M x N, column-major
  const float* basic_estimate;  // M x N, the first stage's result
  float* estimate;              // M x N, written
  int M;
  int N;
  int block_size;
  int max_group_size;
  int step;
  float sigma;
  float match_threshold;
  long long ring_rows;  // ring_rows_for(search_radius)
  int predict_radius;
  int full_search_period;
  const float* fwd_block_transform;
  const float* inv_block_transform;
  const float* const* fwd_group_tables;
  const float* const* inv_group_tables;
  const float* kaiser_window;
};

void cofil_wiener(const WienerParams& p);
void cofil_wiener_any1D(const WienerParams& p);
void cofil_wiener_8_dct(const WienerParams& p);

void cofil_WIE(const WienerParams& p, bool group_cells_empty, bool fast8_selected);

}  // namespace cofil
