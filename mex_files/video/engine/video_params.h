// What one call of a video stage works with: the video's size, the converted
// parameters and the data in place. The cores read nothing else.
#pragma once

namespace cofil::video {

struct VideoParams {
  int M = 0, N = 0, T = 0;  // rows, columns, frames
  int block_size = 0;
  int step = 1;
  int max_group_size = 1;
  float match_threshold = 0.0f;
  int search_radius = 0;   // in block positions, at least 0
  int predict_radius = 0;  // likewise
  int temporal_window = 1;
  int best_per_frame = 1;
  float same_frame_bias = 0.0f;
  float sigma = 0.0f;
  // Hard-thresholding stage only.
  float threshold_factor = 0.0f;
  int sparse_count_threshold = 0;
  const float* coeff_weights = nullptr;  // block_size² singles
  // block_size² doubles, read at the row-major index of a block pixel.
  const double* kaiser_window = nullptr;
  const float* fwd_block_transform = nullptr;  // column-major
  const float* inv_block_transform = nullptr;
  const float* const* fwd_group_tables = nullptr;  // entry K - 1 for groups of K
  const float* const* inv_group_tables = nullptr;
  const float* noisy = nullptr;           // M x N x T
  const float* basic_estimate = nullptr;  // Wiener stage only
  float* estimate = nullptr;              // M x N x T, written whole
};

// Where the two generations of the matcher differ: the later one bounds a
// frame's first candidate by the lists' start distance as well as by the
// threshold, the earlier one by the threshold alone.
struct MatchRules {
  bool bound_starts_at_threshold = false;
};

}  // namespace cofil::video
