// Stream opening and checks of the video-file stages (see video_streams.h).
#include "video_streams.h"

#include <cstdarg>
#include <cstdio>

namespace cofil::avi_video {

namespace {

const char* const kNoisyUnreadable = "Unable to read the noisy AVI stream!\n";
const char* const kBasicUnreadable = "Unable to read the basic estimate's AVI stream!\n";
const char* const kNot24Bit =
    "Oops! Due to a fault in Matlab v.7.0 (or earlier) with opening 8-bit videos,\n"
    "the only allowed input is 24-bit RGB videos where R=G=B.\n";

int32_t field32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}
int field16(const uint8_t* p) { return p[0] | p[1] << 8; }

struct BitmapHeader {
  int32_t width, height, size_image, compression;
  int bit_count;
};
BitmapHeader bitmap_header(const uint8_t* f) {
  return {field32(f + 4), field32(f + 8), field32(f + 20), field32(f + 16), field16(f + 14)};
}

// Frames of W x |H| three-byte pixels in rows padded to four bytes; a top-down file (negative
// height) keeps its row order, which the stages preserve anyway. The frame size field may also
// count the pixels without the padding (ffmpeg writes it so) or be 0; frames are read and
// written with their padded size.
bool frame_geometry(const BitmapHeader& h, FrameGeometry* g) {
  if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return false;
  const int64_t H = h.height < 0 ? -static_cast<int64_t>(h.height) : h.height;
  const int64_t stride = (3 * static_cast<int64_t>(h.width) + 3) / 4 * 4;
  const int64_t bytes = stride * H;
  if (bytes > INT32_MAX) return false;
  if (h.size_image != 0 && h.size_image != bytes && h.size_image != 3 * h.width * H) return false;
  *g = {h.width, static_cast<int>(H), static_cast<int>(stride), static_cast<int>(bytes)};
  return true;
}

}  // namespace

std::string formatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char small[512];
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(small);
}

bool open_streams(const std::string& noisy_path, const std::string* basic_path,
                  const std::string& output_path, int temporal_window, const StreamLines& lines,
                  avi::StreamReader& noisy, avi::StreamReader* basic, avi::FileWriter& output,
                  OpenedStreams* s, const Printer& print) {
  const auto step_failed = [&](int line, uint32_t hr) {
    print(formatted("Error in %s at line %d (hr = %x)\n", lines.path, line, hr));
    return false;
  };
  if (noisy.open(noisy_path.c_str()) != avi::kOk) {
    print(kNoisyUnreadable);
    return false;
  }
  if (basic && basic->open(basic_path->c_str()) != avi::kOk) {
    print(kBasicUnreadable);
    return false;
  }
  int32_t size = 0;
  noisy.read_format(nullptr, &size);  // a size query whose answer is not needed
  size = kFormatBufferBytes;
  if (const uint32_t hr = noisy.read_format(s->format, &size)) return step_failed(lines.format, hr);
  s->format_size = size;
  const BitmapHeader h = bitmap_header(s->format);
  // Compressed frames are not pixels either, whatever their bit count.
  if ((h.bit_count & 0xFFF8) != 24 || h.compression != 0) {
    print(kNot24Bit);
    return false;
  }
  if (!frame_geometry(h, &s->geometry)) {
    print(
        formatted("The AVI frames must be rows of 24-bit pixels (width %d, height %d, "
                  "frame size %d)!\n",
                  h.width, h.height, h.size_image));
    return false;
  }
  if (basic) {
    uint8_t other[kFormatBufferBytes] = {};
    int32_t other_size = kFormatBufferBytes;
    const bool readable = basic->read_format(other, &other_size) == avi::kOk;
    const BitmapHeader b = bitmap_header(other);
    if (!readable || b.width != h.width || b.height != h.height || b.bit_count != h.bit_count ||
        b.compression != h.compression) {
      print("The basic estimate's AVI stream does not match the noisy one!\n");
      return false;
    }
  }
  avi::StreamInfo info;
  if (const uint32_t hr = noisy.info(&info)) return step_failed(lines.info, hr);
  const int64_t end = static_cast<int64_t>(info.start) + info.length;
  s->end = static_cast<int>(end > INT32_MAX ? INT32_MAX : end);
  // A shorter video would leave the window partly unfilled.
  if (s->end < temporal_window) {
    print(formatted("The video has %d frames, fewer than temporal_window (%d)!\n", s->end,
                    temporal_window));
    return false;
  }
  if (const uint32_t hr = output.open(output_path.c_str()))
    return step_failed(lines.open_output, hr);
  if (const uint32_t hr = output.create_stream(info)) return step_failed(lines.create_stream, hr);
  if (const uint32_t hr = output.set_format(s->format, s->format_size))
    return step_failed(lines.set_format, hr);
  return true;
}

}  // namespace cofil::avi_video
