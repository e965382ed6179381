// Second stage of the video-file filter: reads the noisy AVI file and the basic estimate the
// first stage wrote, applies Wiener shrinkage in the opponent colour space over a sliding
// window of frames, and writes the final AVI file through the caller's output table.
#pragma once

#include <cstdint>
#include <string>

#include "video_streams.h"

namespace cofil::avi_video {

enum class WienerInstance { Cells, General, DctFixed8, Fixed7 };

struct WienerVideoInputs {
  std::string noisy_path;
  std::string basic_path;
  std::string output_path;
  WienerInstance instance = WienerInstance::General;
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
  const int32_t* output_lookup_table = nullptr;  // 65,536 entries
  const float* const* fwd_group_tables = nullptr;
  const float* const* inv_group_tables = nullptr;
};

void run_wiener_video_file(const WienerVideoInputs& in, const Printer& print);

}  // namespace cofil::avi_video
