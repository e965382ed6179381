// Opening and checking the AVI streams of the video-file stages, with the messages both
// stages print: the input stream(s), the format (24-bit uncompressed frames only), the stream
// header, and the output file and stream that copy them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "avi_stream.h"
#include "formatted.h"
#include "frame_window.h"
#include "video_file_inputs.h"

namespace cofil::avi_video {

using Printer = std::function<void(const std::string&)>;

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
  FrameGeometry geometry;           // the noisy stream's frames, and the output's
  FrameGeometry basic_geometry;     // the basic estimate's frames (second stage)
  int frames = 0;                   // frames of the noisy stream (its header's length)
  avi::StreamInfo info;             // the noisy stream's header, copied to the output
  std::vector<avi::FileId> inputs;  // the files being read
};

// The noisy stream of `in` (and the basic estimate's, when `basic` is given) opened and
// checked. A video shorter than the window, or with frames smaller than a block, is refused.
// Prints the message of the step that fails, then the file and the reason where there is one,
// and returns false.
bool open_inputs(const VideoFileInputs& in, const std::string* basic_path, const StreamLines& lines,
                 avi::StreamReader& noisy, avi::StreamReader* basic, OpenedStreams* opened,
                 const Printer& print);

// The message for frame `frame` of the file at `path` that `stream` could not read: the step
// that failed, then the file and why.
std::string load_failed(int frame, int line, uint32_t hr, const std::string& path,
                        const avi::StreamReader& stream);

// The output file of `in` created with the noisy stream's header and format; a file that is
// one of the inputs is never opened for writing. Prints as open_inputs does.
bool create_output(const VideoFileInputs& in, const StreamLines& lines, const OpenedStreams& s,
                   avi::FileWriter& output, const Printer& print);

}  // namespace cofil::avi_video
