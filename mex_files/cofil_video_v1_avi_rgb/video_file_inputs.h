// The inputs both video-file stages take alike: the file paths they share, matching, the
// caller's block and group matrices, the aggregation window and the frame window.
#pragma once

#include <string>

namespace cofil::avi_video {

struct VideoFileInputs {
  std::string noisy_path;
  std::string output_path;
  int step = 0;
  int block_size = 0;
  int max_group_size = 0;
  float match_threshold = 0;
  int search_radius = 0;
  float sigma = 0;
  const float* fwd_block_transform = nullptr;  // block_size^2, column-major
  const float* inv_block_transform = nullptr;
  float static_threshold = 0;
  const double* kaiser_window = nullptr;  // block_size^2
  int predict_radius = 0;
  int temporal_window = 1;  // odd
  int best_per_frame = 1;
  double skip_grouped = 0;
  // Cells instances: entry k - 1 the k x k matrix for groups of k, k = 1, 2, 4, ...
  const float* const* fwd_group_tables = nullptr;
  const float* const* inv_group_tables = nullptr;
};

}  // namespace cofil::avi_video
