// Second stage of the video-file filter: reads the noisy AVI file and the basic estimate the
// first stage wrote, applies Wiener shrinkage in the opponent colour space over a sliding
// window of frames, and writes the final AVI file through the caller's output table.
#pragma once

#include <cstdint>
#include <string>

#include "video_file_inputs.h"
#include "video_streams.h"

namespace cofil::avi_video {

enum class WienerInstance { Cells, General, DctFixed8, Fixed7 };

struct WienerVideoInputs : VideoFileInputs {
  std::string basic_path;
  WienerInstance instance = WienerInstance::General;
  const int32_t* output_lookup_table = nullptr;  // 65,536 entries
};

void run_wiener_video_file(const WienerVideoInputs& in, const Printer& print);

}  // namespace cofil::avi_video
