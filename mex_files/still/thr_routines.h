// The grayscale hard-thresholding routines and their dispatcher. Every routine
// takes the same parameter list; the dispatcher picks one by the prefilter
// factor, the presence of group-transform matrices and the transform fingerprint.
#pragma once

namespace cofil {

struct ThrParams {
  const float* image;  // M x N, column-major
  float* estimate;     // M x N, written
  int M;
  int N;
  int block_size;
  int max_group_size;
  int step;
  float prefilter_factor;
  float threshold_factor;
  float sigma;
  float match_threshold;
  long long ring_rows;  // ring_rows_for(search_radius)
  int predict_radius;
  int full_search_period;
  int sparse_count_threshold;
  const float* fwd_block_transform;
  const float* inv_block_transform;
  const float* const* fwd_group_tables;  // entry K - 1: K x K matrix
  const float* const* inv_group_tables;
  const float* kaiser_window;
  const float* coeff_weights;
};

void cofil_thr(const ThrParams& p);
void cofil_thr_thr2D(const ThrParams& p);
void cofil_thr_any1D(const ThrParams& p);
void cofil_thr_any1D_thr2D(const ThrParams& p);
void cofil_thr_8_bior15(const ThrParams& p);

void cofil_HT(const ThrParams& p, bool group_cells_empty, bool fast8_selected);

}  // namespace cofil
