// Opening and checking the AVI streams of the video-file stages, with the messages both
// stages print: the input stream(s), the format (24-bit uncompressed frames only), the stream
// header, and the output file and stream that copy them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "avi_stream.h"
#include "frame_window.h"
#include "video_file_inputs.h"

namespace cofil::avi_video {

using Printer = std::function<void(const std::string&)>;

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Source path and line numbers a stage prints for each step.
struct StreamLines {
  const char* path;
  int format;
  int info;
  int open_output;
  int create_stream;
  int set_format;
};

// Room of the format buffer: a 40-byte bitmap header and 256 colour-table entries.
constexpr int kFormatBufferBytes = 40 + 256 * 4;

struct OpenedStreams {
  uint8_t format[kFormatBufferBytes] = {};
  int32_t format_size = 0;
  FrameGeometry geometry;        // the noisy stream's frames, and the output's
  FrameGeometry basic_geometry;  // the basic estimate's frames (second stage)
  int end = 0;                   // start + length of the noisy stream
};

// The noisy stream of `in` (and the basic estimate's, when `basic` is given) opened and
// checked, and the output file created with the noisy stream's header and format. A video
// shorter than the window, or with frames smaller than a block, is refused before the output
// exists, and an output that is one of the inputs is never opened for writing. Prints the
// message of the step that fails and returns false.
bool open_streams(const VideoFileInputs& in, const std::string* basic_path,
                  const StreamLines& lines, avi::StreamReader& noisy, avi::StreamReader* basic,
                  avi::FileWriter& output, OpenedStreams* opened, const Printer& print);

}  // namespace cofil::avi_video
