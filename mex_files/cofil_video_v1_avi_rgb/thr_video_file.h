// First stage of the video-file filter: reads a 24-bit AVI file, hard-thresholds it in the
// opponent colour space over a sliding window of frames and writes the basic estimate as a
// new AVI file. Reports only through the printer; plain arrays in, nothing out.
#pragma once

#include <string>

#include "video_streams.h"

namespace cofil::avi_video {

enum class ThrInstance { Cells, General, Bior15Fixed8, DctFixed8 };

struct ThrVideoInputs {
  std::string noisy_path;
  std::string output_path;
  ThrInstance instance = ThrInstance::General;
  int step = 0;
  int block_size = 0;
  int max_group_size = 0;
  float threshold_factor = 0;
  float match_threshold = 0;
  int search_radius = 0;
  float sigma = 0;
  int sparse_count_threshold = 0;
  const float* fwd_block_transform = nullptr;  // block_size^2, column-major
  const float* inv_block_transform = nullptr;
  const float* coeff_weights = nullptr;  // block_size^2
  float static_threshold = 0;
  const double* kaiser_window = nullptr;  // block_size^2
  int predict_radius = 0;
  int temporal_window = 1;  // odd
  int best_per_frame = 1;
  double skip_grouped = 0;
  // Cells instance: entry k - 1 the k x k matrix for groups of k, k = 1, 2, 4, ...
  const float* const* fwd_group_tables = nullptr;
  const float* const* inv_group_tables = nullptr;
};

void run_thr_video_file(const ThrVideoInputs& in, const Printer& print);

}  // namespace cofil::avi_video
