// First stage of the video-file filter: reads a 24-bit AVI file, hard-thresholds it in the
// opponent colour space over a sliding window of frames and writes the basic estimate as a
// new AVI file. Reports only through the printer; plain arrays in, nothing out.
#pragma once

#include "video_file_inputs.h"
#include "video_streams.h"

namespace cofil::avi_video {

enum class ThrInstance { Cells, General, Bior15Fixed8, DctFixed8 };

struct ThrVideoInputs : VideoFileInputs {
  ThrInstance instance = ThrInstance::General;
  float threshold_factor = 0;
  int sparse_count_threshold = 0;
  const float* coeff_weights = nullptr;  // block_size^2
};

void run_thr_video_file(const ThrVideoInputs& in, const Printer& print);

}  // namespace cofil::avi_video
