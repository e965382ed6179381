// Stream opening and checks of the video-file stages (see video_streams.h).
#include "video_streams.h"

#include <vector>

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

// The line after a message: which file, and why.
std::string cause(const char* verb, const std::string& path, const std::string& why) {
  return formatted("Cannot %s '%s': %s\n", verb, path.c_str(), why.c_str());
}

// A header's frame size as every message prints it: the width field unsigned, the height's
// magnitude (2147483648 for the lowest field), and whether the rows are stored top-down.
struct FrameSize {
  uint32_t width, height;
  bool top_down;
  std::string text() const {
    return formatted("%u x %u%s", width, height, top_down ? " top-down" : "");
  }
};
FrameSize frame_size(const BitmapHeader& h) {
  const int64_t height = h.height;
  return {static_cast<uint32_t>(h.width), static_cast<uint32_t>(height < 0 ? -height : height),
          height < 0};
}

// a x b in decimal, exactly, for a below 2^35 and b up to 2^32 (the product may need more
// than 64 bits).
std::string product_text(uint64_t a, uint64_t b) {
  constexpr uint64_t kBillion = 1000000000;
  const uint64_t low = a % kBillion * b, high = a / kBillion * b + low / kBillion;
  return high ? formatted("%llu%09llu", static_cast<unsigned long long>(high),
                          static_cast<unsigned long long>(low % kBillion))
              : formatted("%llu", static_cast<unsigned long long>(low));
}

// Why frames cannot be read as rows of 24-bit pixels (empty when they can), and the frame size
// the message shows with it: the header's size field, or the first frame's size where that is
// what does not fit.
struct NotRows {
  std::string why;
  int64_t frame_size = 0;
};

// Frames of W x |H| three-byte pixels; a top-down file (negative height) keeps its row order,
// which the stages preserve anyway. When 3W is not a multiple of 4 a file stores its rows
// either packed (3W bytes) or padded to four bytes, as bitmaps are; its first frame tells which,
// because writers disagree on the frame size field (ffmpeg stores padded rows and counts the
// frame without the padding). That field may be 0, the packed or the padded size. `stored` is
// the first frame's size (-1 when the file has none).
NotRows frame_geometry(const BitmapHeader& h, int64_t stored, FrameGeometry* g) {
  const FrameSize size = frame_size(h);
  const int64_t field = static_cast<uint32_t>(h.size_image);
  if (size.width == 0 || size.height == 0) return {"Its frames hold no pixels", field};
  // Rows of up to 3 (2^32 - 1) bytes: a frame's size is only formed once it is known to fit.
  const uint64_t packed_row = 3 * uint64_t{size.width};
  const uint64_t padded_row = (packed_row + 3) / 4 * 4;
  if (padded_row > INT32_MAX / size.height)
    return {"Its frames need " + product_text(padded_row, size.height) + " bytes" +
                (padded_row == packed_row ? "" : " with padded rows") +
                formatted(", more than %d", INT32_MAX),
            field};
  const int64_t packed = static_cast<int64_t>(packed_row * size.height);
  const int64_t padded = static_cast<int64_t>(padded_row * size.height);
  const std::string sizes =
      padded == packed ? formatted("%lld", static_cast<long long>(packed))
                       : formatted("%lld (packed rows) or %lld (padded rows)",
                                   static_cast<long long>(packed), static_cast<long long>(padded));
  if (field != 0 && field != padded && field != packed)
    return {"Its frame size field must be 0 or " + sizes, field};
  if (stored < 0) stored = field != 0 ? field : padded;
  if (stored != padded && stored != packed)
    return {formatted("Its first frame holds %lld bytes, not ", static_cast<long long>(stored)) +
                sizes,
            stored};
  const uint64_t stride = stored == padded ? padded_row : packed_row;
  *g = {static_cast<int>(size.width), static_cast<int>(size.height), static_cast<int>(stride),
        static_cast<int>(stored)};
  return {};
}

// The message for frames of the file at `path` that are no rows of 24-bit pixels.
std::string not_rows(const BitmapHeader& h, const NotRows& r, const std::string& path) {
  const FrameSize size = frame_size(h);
  return formatted(
             "The AVI frames must be rows of 24-bit pixels (width %u, height %u, frame size "
             "%lld)!\n",
             size.width, size.height, static_cast<long long>(r.frame_size)) +
         cause("read", path, r.why);
}

// The first line of a failed step's message.
std::string step_failed(const StreamLines& lines, int line, uint32_t hr) {
  return formatted("Error in %s at line %d (hr = %x)\n", lines.path, line, hr);
}

// Bit count and compression of frames that are not 24-bit pixels: a four-character code
// where it is one (MJPG, H264, ...), else its number.
std::string pixel_format(const BitmapHeader& h) {
  const uint32_t c = static_cast<uint32_t>(h.compression);
  std::string code;
  for (int i = 0; i < 4; ++i) {
    const char ch = static_cast<char>(c >> (8 * i));
    if (ch < ' ' || ch > '~') {
      code.clear();
      break;
    }
    code += ch;
  }
  const std::string compression = c == 0          ? "uncompressed"
                                  : !code.empty() ? "compression '" + code + "'"
                                                  : "compression " + std::to_string(c);
  return formatted("%d bits per pixel, %s", h.bit_count, compression.c_str());
}

}  // namespace

bool open_inputs(const VideoFileInputs& in, const std::string* basic_path, const StreamLines& lines,
                 avi::StreamReader& noisy, avi::StreamReader* basic, OpenedStreams* s,
                 const Printer& print) {
  const auto refuse = [&print](const std::string& text) {
    print(text);
    return false;
  };
  if (noisy.open(in.noisy_path.c_str()) != avi::kOk)
    return refuse(kNoisyUnreadable + cause("read", in.noisy_path, noisy.failure()));
  if (basic && basic->open(basic_path->c_str()) != avi::kOk)
    return refuse(kBasicUnreadable + cause("read", *basic_path, basic->failure()));
  int32_t size = kFormatBufferBytes;
  if (const uint32_t hr = noisy.read_format(s->format, &size))
    return refuse(step_failed(lines, lines.format, hr) +
                  cause("read", in.noisy_path, noisy.failure()));
  s->format_size = size;
  const BitmapHeader h = bitmap_header(s->format);
  // Only 24-bit pixels are read; compressed frames are not pixels either, whatever their bit
  // count.
  if (h.bit_count != 24 || h.compression != 0)
    return refuse(kNot24Bit + cause("read", in.noisy_path, pixel_format(h)));
  NotRows rows = frame_geometry(h, noisy.frame_bytes(0), &s->geometry);
  if (!rows.why.empty()) return refuse(not_rows(h, rows, in.noisy_path));
  // No block would fit: every pixel would come out uncovered.
  if (in.block_size > s->geometry.W || in.block_size > s->geometry.H)
    return refuse(formatted("The frames (%s) are smaller than block_size (%d)!\n",
                            frame_size(h).text().c_str(), in.block_size));
  avi::FileId id;
  if (noisy.id(&id) == avi::kOk) s->inputs.push_back(id);
  if (basic) {
    uint8_t other[kFormatBufferBytes] = {};
    int32_t other_size = kFormatBufferBytes;
    const bool readable = basic->read_format(other, &other_size) == avi::kOk;
    const BitmapHeader b = bitmap_header(other);
    if (!readable || b.width != h.width || b.height != h.height || b.bit_count != h.bit_count ||
        b.compression != h.compression) {
      const std::string why =
          readable ? formatted("Its frames are %s, %s; the noisy ones %s, %s",
                               frame_size(b).text().c_str(), pixel_format(b).c_str(),
                               frame_size(h).text().c_str(), pixel_format(h).c_str())
                   : formatted("Its format block is longer than the %d bytes read",
                               kFormatBufferBytes);
      return refuse("The basic estimate's AVI stream does not match the noisy one!\n" +
                    cause("use", *basic_path, why));
    }
    // Its rows may be stored the other way.
    rows = frame_geometry(b, basic->frame_bytes(0), &s->basic_geometry);
    if (!rows.why.empty()) return refuse(not_rows(b, rows, *basic_path));
    if (basic->id(&id) == avi::kOk) s->inputs.push_back(id);
  }
  if (const uint32_t hr = noisy.info(&s->info)) return refuse(step_failed(lines, lines.info, hr));
  // The frames the stream holds, numbered from 0 whatever frame number its header starts at.
  s->frames = static_cast<int>(s->info.length > INT32_MAX ? INT32_MAX : s->info.length);
  // A shorter video would leave the window partly unfilled.
  if (s->frames < in.temporal_window)
    return refuse(formatted("The video has %d frames, fewer than temporal_window (%d)!\n",
                            s->frames, in.temporal_window));
  return true;
}

std::string load_failed(int frame, int line, uint32_t hr, const std::string& path,
                        const avi::StreamReader& stream) {
  return formatted("Error loading frame %d, line %d (hr = %x)\n", frame, line, hr) +
         cause("read", path, stream.failure());
}

bool create_output(const VideoFileInputs& in, const StreamLines& lines, const OpenedStreams& s,
                   avi::FileWriter& output, const Printer& print) {
  const auto failed = [&](int line, uint32_t hr, const char* verb) {
    print(step_failed(lines, line, hr) +
          (verb ? cause(verb, in.output_path, output.failure()) : std::string()));
    return false;
  };
  if (const uint32_t hr = output.open(in.output_path.c_str(), s.inputs))
    return failed(lines.open_output, hr, "create");
  if (const uint32_t hr = output.create_stream(s.info))
    return failed(lines.create_stream, hr, nullptr);
  if (const uint32_t hr = output.set_format(s.format, s.format_size))
    return failed(lines.set_format, hr, "write");
  return true;
}

}  // namespace cofil::avi_video
