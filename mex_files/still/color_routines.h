// The three-channel still-image routines and their dispatchers: blocks are
// matched on channel 0 and every group is filtered in each channel with that
// channel's own threshold or noise variance.
#pragma once

namespace cofil {

struct ColorThrParams {
  const float* image;  // M x N x 3, column-major planes
  float* estimate;     // M x N x 3, written
  int M;
  int N;
  const double* channel_sigmas;  // 3 noise factors
  int block_size;
  int max_group_size;
  int step;
  float threshold_factor;
  float sigma;
  float match_threshold;
  long long ring_rows;  // ring_rows_for(search_radius)
  int predict_radius;
  int full_search_period;
  int sparse_count_threshold;
  const float* fwd_block_transform;
  const float* inv_block_transform;
  const float* const* fwd_group_tables;
  const float* const* inv_group_tables;
  const float* kaiser_window;
  const float* coeff_weights;
};

void cofil_thr_color(const ColorThrParams& p);
void cofil_thr_color_any1D(const ColorThrParams& p);
void cofil_thr_color_8_bior15(const ColorThrParams& p);
void cofil_HT_color(const ColorThrParams& p, bool group_cells_empty, bool fast8_selected);

struct ColorWienerParams {
  const float* noisy;           // M x N x 3
  const float* basic_estimate;  // M x N x 3
  float* estimate;              // M x N x 3, written
  int M;
  int N;
  const double* channel_sigmas;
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

// The noise variance of a channel: sigma · sigma in single, times the channel
// factor twice in double, narrowed.
float channel_variance(float sigma, double channel_sigma);

void cofil_wiener_color(const ColorWienerParams& p);
void cofil_wiener_color_any1D(const ColorWienerParams& p);
void cofil_wiener_color_8_dct(const ColorWienerParams& p);
void cofil_WIE_color(const ColorWienerParams& p, bool group_cells_empty, bool fast8_selected);

}  // namespace cofil
