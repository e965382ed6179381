// Both video-file stages from file to file: denoising on a small noisy video, and every
// printed message for files that are missing, refused, cut short or cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>

#include "avi_test_support.h"
#include "thr_video_file.h"
#include "wiener_video_file.h"

namespace cofil::avi_video {
namespace {

using avi_test::file_exists;
using avi_test::temp_path;

const std::string kThrPath = "mex_files/cofil_video_v1_avi_rgb/cofil_thr_video_c_inline";
const std::string kWienerPath = "mex_files/cofil_video_v1_avi_rgb/cofil_wiener_video_c_inline";
const std::string kNot24 =
    "Oops! Due to a fault in Matlab v.7.0 (or earlier) with opening 8-bit videos,\n"
    "the only allowed input is 24-bit RGB videos where R=G=B.\n";

// The line that follows a message about a file: which one, and why.
std::string cause(const char* verb, const std::string& path, const std::string& why) {
  return std::string("Cannot ") + verb + " '" + path + "': " + why + "\n";
}

struct Video {
  int W, H;
  std::vector<std::vector<uint8_t>> frames;  // padded rows
};

// A smooth picture drifting one pixel per frame, and the same with noise of deviation sigma.
Video smooth_video(int W, int H, int T, double sigma, uint32_t seed) {
  Video v{W, H, {}};
  const int stride = (3 * W + 3) / 4 * 4;
  avi_test::Lcg rng(seed);
  for (int t = 0; t < T; ++t) {
    std::vector<uint8_t> f(static_cast<size_t>(stride * H), 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        for (int c = 0; c < 3; ++c) {
          const double clean = 128 + 60 * std::sin((x + t) * 0.3 + c) * std::cos(y * 0.25);
          double noise = 0;
          for (int k = 0; k < 12; ++k) noise += (rng.next() & 0xFFFF) / 65536.0;
          const double value = clean + sigma * (noise - 6.0);
          f[static_cast<size_t>(y * stride + 3 * x + c)] =
              static_cast<uint8_t>(std::lround(std::min(255.0, std::max(0.0, value))));
        }
    v.frames.push_back(f);
  }
  return v;
}

void write_video(const std::string& path, const Video& v) {
  avi_test::write_avi(path, avi_test::bitmap_format(v.W, v.H), v.frames);
}

std::vector<std::vector<uint8_t>> read_video(const std::string& path) {
  avi::StreamReader r;
  std::vector<std::vector<uint8_t>> frames;
  if (r.open(path.c_str()) != avi::kOk) return frames;
  for (int f = 0; f < r.frames_present(); ++f) {
    std::vector<uint8_t> bytes(static_cast<size_t>(r.frame_bytes(f)));
    if (r.read(f, bytes.data(), r.frame_bytes(f)) != avi::kOk) break;
    frames.push_back(bytes);
  }
  return frames;
}

double psnr(const Video& clean, const std::vector<std::vector<uint8_t>>& frames) {
  double se = 0;
  size_t n = 0;
  const int stride = (3 * clean.W + 3) / 4 * 4;
  for (size_t t = 0; t < clean.frames.size(); ++t)
    for (int y = 0; y < clean.H; ++y)
      for (int i = 0; i < 3 * clean.W; ++i, ++n) {
        const double d = clean.frames[t][static_cast<size_t>(y * stride + i)] -
                         frames[t][static_cast<size_t>(y * stride + i)];
        se += d * d;
      }
  return 10 * std::log10(255.0 * 255.0 / (se / static_cast<double>(n)));
}

struct StageSetup {
  std::vector<float> D, weights;
  std::vector<double> window;
  std::vector<int32_t> table;
  explicit StageSetup(int N1)
      : D(avi_test::dct_matrix(N1)), weights(D.size(), 1.0f), window(D.size(), 1.0) {
    for (int i = 0; i < 65536; ++i)
      table.push_back(std::min(255, static_cast<int>(i / 65536.0 * 255 + 0.5)));
  }
};

// What both stages are given alike: one window and matching setup, the DCT pair.
void shared_inputs(VideoFileInputs& p, const StageSetup& s, const std::string& in,
                   const std::string& out, int N1, double sigma) {
  p.noisy_path = in;
  p.output_path = out;
  p.step = 2;
  p.block_size = N1;
  p.max_group_size = 16;
  p.search_radius = 4;
  p.sigma = static_cast<float>(sigma / 255);
  p.fwd_block_transform = s.D.data();
  p.inv_block_transform = s.D.data();
  p.static_threshold = 0.01f;
  p.kaiser_window = s.window.data();
  p.predict_radius = 2;
  p.temporal_window = 3;
  p.best_per_frame = 2;
}

ThrVideoInputs thr_inputs(const StageSetup& s, const std::string& in, const std::string& out,
                          int N1, double sigma) {
  ThrVideoInputs p;
  shared_inputs(p, s, in, out, N1, sigma);
  p.instance = N1 == 8 ? ThrInstance::DctFixed8 : ThrInstance::General;
  p.threshold_factor = 2.7f;
  p.match_threshold = 0.5f;
  p.sparse_count_threshold = 0;
  p.coeff_weights = s.weights.data();
  return p;
}

WienerVideoInputs wiener_inputs(const StageSetup& s, const std::string& in,
                                const std::string& basic, const std::string& out, int N1,
                                double sigma) {
  WienerVideoInputs p;
  shared_inputs(p, s, in, out, N1, sigma);
  p.basic_path = basic;
  p.instance = N1 == 7 ? WienerInstance::Fixed7 : WienerInstance::General;
  p.match_threshold = 0.2f;
  p.output_lookup_table = s.table.data();
  return p;
}

TEST(VideoFileStages, BothStagesReduceNoise) {
  // Width 13: rows of 39 bytes padded to 40.
  const Video clean = smooth_video(13, 12, 5, 0, 1), noisy = smooth_video(13, 12, 5, 20, 1);
  const std::string in = temp_path("noisy.avi"), basic = temp_path("basic.avi"),
                    out = temp_path("final.avi");
  write_video(in, noisy);
  for (int N1 : {8, 7}) {
    const StageSetup s(N1);
    avi_test::Messages said;
    run_thr_video_file(thr_inputs(s, in, basic, N1, 20), std::ref(said));
    run_wiener_video_file(wiener_inputs(s, in, basic, out, N1, 20), std::ref(said));
    EXPECT_EQ(said.text, "");
    const auto b = read_video(basic), f = read_video(out);
    ASSERT_EQ(b.size(), 5u);
    ASSERT_EQ(f.size(), 5u);
    const double p0 = psnr(clean, noisy.frames), p1 = psnr(clean, b), p2 = psnr(clean, f);
    EXPECT_GT(p1, p0 + 3) << N1;
    EXPECT_GT(p2, p1) << N1;
    // Row padding is written as zeros.
    for (int y = 0; y < 12; ++y) EXPECT_EQ(f[0][static_cast<size_t>(40 * y + 39)], 0);
  }
  for (const auto& p : {in, basic, out}) std::remove(p.c_str());
}

// Byte triples (blue, green, red) that the opponent colour round trip gives back exactly, with
// a margin far above the float error of a filter that changes nothing.
const uint8_t kKeptColours[8][3] = {{0, 0, 0},       {116, 31, 0},   {203, 0, 74},
                                    {203, 124, 111}, {232, 31, 222}, {232, 93, 37},
                                    {128, 128, 128}, {255, 255, 255}};

// T frames of kept colours at random, rows of `stride` bytes (padding bytes 0); the frames
// listed in `dropped` are stored as empty chunks.
std::vector<std::vector<uint8_t>> kept_colour_frames(int W, int H, int stride, int T,
                                                     std::initializer_list<int> dropped) {
  avi_test::Lcg rng(static_cast<uint32_t>(W));  // the same pictures in either layout
  std::vector<std::vector<uint8_t>> frames;
  for (int t = 0; t < T; ++t) {
    std::vector<uint8_t> f(static_cast<size_t>(stride * H), 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        std::copy_n(kKeptColours[rng.next() % 8], 3, f.begin() + y * stride + 3 * x);
    frames.push_back(f);
  }
  for (int t : dropped) frames[static_cast<size_t>(t)].clear();
  return frames;
}

// Settings under which both stages give back their input: no threshold, an orthonormal pair, a
// window of one frame, and a Wiener stage against the same frames with a vanishing sigma.
ThrVideoInputs identity_thr(const StageSetup& s, const std::string& in, const std::string& out) {
  ThrVideoInputs p = thr_inputs(s, in, out, 4, 10);
  p.threshold_factor = 0;
  p.temporal_window = 1;
  return p;
}
WienerVideoInputs identity_wiener(const StageSetup& s, const std::string& in,
                                  const std::string& basic, const std::string& out) {
  WienerVideoInputs p = wiener_inputs(s, in, basic, out, 4, 10);
  p.sigma = 1e-6f;
  p.temporal_window = 1;
  return p;
}

// Rows stored packed or padded, with whatever frame size field the writer chose, and a dropped
// frame: both stages read each file in its own layout, repeat the frame before the dropped one,
// and write their output in the noisy file's layout.
TEST(VideoFileStages, FramesAreReadAndWrittenInTheFilesOwnRowLayout) {
  const int H = 9, T = 5;
  struct Case {
    const char* name;
    int W;
    bool padded;
    int size_field;  // -1: the stored frame size
  };
  const Case cases[] = {
      {"packed rows", 13, false, -1},
      {"packed rows, size field 0", 13, false, 0},
      {"padded rows", 13, true, -1},
      {"padded rows, size field 0", 13, true, 0},
      {"padded rows, size field of packed rows (as ffmpeg writes)", 13, true, 3 * 13 * H},
      {"rows of whole words", 12, false, -1},
  };
  const std::string in = temp_path("layout_in.avi"), basic = temp_path("layout_basic.avi"),
                    out = temp_path("layout_out.avi");
  const StageSetup s(4);
  for (const Case& c : cases) {
    const int packed = 3 * c.W, padded = (packed + 3) / 4 * 4;
    const int stride = c.padded ? padded : packed, other = c.padded ? packed : padded;
    const auto frames = kept_colour_frames(c.W, H, stride, T, {2});
    auto expected = frames;
    expected[2] = expected[1];
    const auto format = [&](int row) {
      return avi_test::with_field(avi_test::bitmap_format(c.W, H), 20,
                                  static_cast<uint32_t>(c.size_field < 0 ? row * H : c.size_field));
    };
    avi_test::write_avi(in, format(stride), frames);
    // The basic estimate holds the same frames in the other layout.
    avi_test::write_avi(basic, format(other), kept_colour_frames(c.W, H, other, T, {2}));
    avi_test::Messages said;
    run_thr_video_file(identity_thr(s, in, out), std::ref(said));
    EXPECT_EQ(said.text, "") << c.name;
    EXPECT_EQ(read_video(out), expected) << c.name << ", first stage";
    run_wiener_video_file(identity_wiener(s, in, basic, out), std::ref(said));
    EXPECT_EQ(said.text, "") << c.name;
    EXPECT_EQ(read_video(out), expected) << c.name << ", second stage";
  }
  for (const auto& p : {in, basic, out}) std::remove(p.c_str());
}

// However the output names an input (its path, a symbolic or a hard link, another spelling),
// the input is never opened for writing: the call stops where the output would be opened.
TEST(VideoFileStages, AnOutputThatIsAnInputIsNeverOpenedForWriting) {
  const std::string in = temp_path("same_in.avi"), basic = temp_path("same_basic.avi"),
                    sym = temp_path("same_sym.avi"), hard = temp_path("same_hard.avi");
  write_video(in, smooth_video(12, 10, 4, 5, 6));
  write_video(basic, smooth_video(12, 10, 4, 5, 7));
  ASSERT_EQ(symlink(in.c_str(), sym.c_str()), 0);
  ASSERT_EQ(link(in.c_str(), hard.c_str()), 0);
  const std::string respelled = "/tmp/./" + in.substr(5);
  const std::vector<uint8_t> in_bytes = avi_test::file_bytes(in),
                             basic_bytes = avi_test::file_bytes(basic);
  const StageSetup s(8);
  const auto refused = [](const std::string& path, int line, const std::string& out) {
    return "Error in " + path + " at line " + std::to_string(line) + " (hr = 80044073)\n" +
           cause("create", out, "It is one of the files being read");
  };
  for (const std::string& out : {in, sym, hard, respelled}) {
    avi_test::Messages said;
    run_thr_video_file(thr_inputs(s, in, out, 8, 10), std::ref(said));
    EXPECT_EQ(said.text, refused(kThrPath, 70, out)) << out;
    said.text.clear();
    run_wiener_video_file(wiener_inputs(s, in, basic, out, 8, 10), std::ref(said));
    EXPECT_EQ(said.text, refused(kWienerPath, 95, out)) << out;
    EXPECT_EQ(avi_test::file_bytes(in), in_bytes) << out;
  }
  avi_test::Messages said;
  run_wiener_video_file(wiener_inputs(s, in, basic, basic, 8, 10), std::ref(said));
  EXPECT_EQ(said.text, refused(kWienerPath, 95, basic));
  EXPECT_EQ(avi_test::file_bytes(basic), basic_bytes);
  for (const auto& p : {in, basic, sym, hard}) std::remove(p.c_str());
}

std::string thr_messages(const std::string& in, const std::string& out) {
  const StageSetup s(8);
  avi_test::Messages said;
  run_thr_video_file(thr_inputs(s, in, out, 8, 10), std::ref(said));
  return said.text;
}

TEST(VideoFileStages, FirstStageMessagesForFilesItCannotUse) {
  const Video v = smooth_video(12, 10, 6, 5, 2);
  const std::string in = temp_path("in.avi"), out = temp_path("out.avi");
  struct Case {
    const char* name;
    std::vector<uint8_t> format;
    int frames;    // frames in the file
    int declared;  // frames its header counts (0: as many as there are)
    std::string expected;
    int written;         // frames in the output, -1: no output file
    int odd_frame = -1;  // this frame is stored with odd_bytes bytes instead
    int odd_bytes = 0;
  };
  std::vector<uint8_t> compressed = avi_test::bitmap_format(12, 10);
  compressed[16] = 'M';
  std::vector<uint8_t> mjpeg = avi_test::bitmap_format(12, 10);
  std::copy_n("MJPG", 4, mjpeg.begin() + 16);
  std::vector<uint8_t> odd_size = avi_test::bitmap_format(12, 10);
  odd_size[20] = 7;
  odd_size[21] = 0;
  // A format block longer than the 1,064 bytes of a bitmap header and a full palette.
  std::vector<uint8_t> long_format = avi_test::bitmap_format(12, 10);
  long_format.resize(1100);
  const auto not24 = [&in](const char* found) { return kNot24 + cause("read", in, found); };
  const Case cases[] = {
      {"8-bit palette", avi_test::bitmap_format(12, 10, 8), 6, 0,
       not24("8 bits per pixel, uncompressed"), -1},
      {"16-bit", avi_test::bitmap_format(12, 10, 16), 6, 0,
       not24("16 bits per pixel, uncompressed"), -1},
      {"32-bit", avi_test::bitmap_format(12, 10, 32), 6, 0,
       not24("32 bits per pixel, uncompressed"), -1},
      {"25-bit", avi_test::bitmap_format(12, 10, 25), 6, 0,
       not24("25 bits per pixel, uncompressed"), -1},
      {"compressed", compressed, 6, 0, not24("24 bits per pixel, compression 77"), -1},
      {"MJPEG", mjpeg, 6, 0, not24("24 bits per pixel, compression 'MJPG'"), -1},
      {"format block too long", long_format, 6, 0,
       "Error in " + kThrPath + " at line 53 (hr = 80044074)\n" +
           cause("read", in, "Its format block holds 1100 bytes, more than the 1064 read"),
       -1},
      {"frame size neither packed nor padded", odd_size, 6, 0,
       "The AVI frames must be rows of 24-bit pixels (width 12, height 10, frame size 7)!\n" +
           cause("read", in, "Its frame size field must be 0 or 360"),
       -1},
      {"first frame neither packed nor padded", avi_test::bitmap_format(12, 10), 6, 0,
       "The AVI frames must be rows of 24-bit pixels (width 12, height 10, frame size 357)!\n" +
           cause("read", in, "Its first frame holds 357 bytes, not 360"),
       -1, 0, 357},
      {"empty first frame", avi_test::bitmap_format(12, 10), 6, 0,
       "The AVI frames must be rows of 24-bit pixels (width 12, height 10, frame size 0)!\n" +
           cause("read", in, "Its first frame holds 0 bytes, not 360"),
       -1, 0, 0},
      {"a later frame of another size", avi_test::bitmap_format(12, 10), 6, 0,
       "Error loading frame 4, line 432 (hr = 80044072)\n" +
           cause("read", in, "Frame 4 is a chunk of 357 bytes where 360 were expected"),
       2, 4, 357},
      {"shorter than the window", avi_test::bitmap_format(12, 10), 2, 0,
       "The video has 2 frames, fewer than temporal_window (3)!\n", -1},
      {"cut during the fill", avi_test::bitmap_format(12, 10), 1, 3,
       "Error loading frame 1, line 354 (hr = 8004406f)\n" + cause("read", in, "It holds 1 frame"),
       0},
      {"cut while sliding", avi_test::bitmap_format(12, 10), 4, 6,
       "Error loading frame 4, line 432 (hr = 8004406f)\n" + cause("read", in, "It holds 4 frames"),
       2},
  };
  for (const Case& c : cases) {
    std::remove(out.c_str());
    {
      avi::FileWriter w;
      w.open(in.c_str());
      avi::StreamInfo info = avi_test::video_info();
      w.create_stream(info);
      w.set_format(c.format.data(), static_cast<int32_t>(c.format.size()));
      for (int f = 0; f < c.frames; ++f)
        w.write(f, v.frames[static_cast<size_t>(f)].data(),
                f == c.odd_frame ? c.odd_bytes : static_cast<int32_t>(v.frames[0].size()),
                avi::kKeyFrame);
      w.release();
    }
    if (c.declared) {  // patch the header's frame count, as in a file cut short
      std::vector<uint8_t> bytes = avi_test::file_bytes(in);
      bytes[108 + 32] = static_cast<uint8_t>(c.declared);
      avi_test::write_bytes(in, bytes);
    }
    EXPECT_EQ(thr_messages(in, out), c.expected) << c.name;
    if (c.written < 0) {
      EXPECT_FALSE(file_exists(out)) << c.name;
    } else {
      EXPECT_EQ(read_video(out).size(), static_cast<size_t>(c.written)) << c.name;
    }
  }
  // Frames lower than a block: no block would cover a pixel.
  std::remove(out.c_str());
  write_video(in, smooth_video(12, 6, 4, 5, 2));
  EXPECT_EQ(thr_messages(in, out), "The frames (12 x 6) are smaller than block_size (8)!\n");
  EXPECT_FALSE(file_exists(out));
  const std::string missing = temp_path("missing.avi");
  EXPECT_EQ(thr_messages(missing, out), "Unable to read the noisy AVI stream!\n" +
                                            cause("read", missing, "No such file or directory"));
  avi_test::write_bytes(in, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  EXPECT_EQ(thr_messages(in, out),
            "Unable to read the noisy AVI stream!\n" + cause("read", in, "Not a RIFF 'AVI ' file"));
  EXPECT_FALSE(file_exists(out));
  write_video(in, v);
  EXPECT_EQ(thr_messages(in, "/nonexistent-dir/out.avi"),
            "Error in " + kThrPath + " at line 70 (hr = 80044067)\n" +
                cause("create", "/nonexistent-dir/out.avi", "No such file or directory"));
  for (const auto& p : {in, out}) std::remove(p.c_str());
}

// Header fields at their extremes, as the stages open their input: each is taken, with the
// geometry it gives, or refused, every number in the message exact (frame sizes beyond 64 bits
// too). A height field is signed: 0xFFFFFFFF is one row stored top-down, 0x80000000 is 2^31.
TEST(VideoFileStages, HeaderExtremesAreTakenOrRefusedWithExactNumbers) {
  const std::string in = temp_path("extreme.avi");
  struct Case {
    const char* name;
    uint32_t width, height;  // the header's fields
    uint32_t format_bytes;   // the format block's size, the bitmap header's 40 bytes first
    std::string expected;    // empty: taken, with the geometry below
    FrameGeometry geometry{};
  };
  const auto not_rows = [&in](const char* size, const char* need) {
    return "The AVI frames must be rows of 24-bit pixels (" + std::string(size) +
           ", frame size 0)!\n" +
           cause("read", in, "Its frames need " + std::string(need) + ", more than 2147483647");
  };
  const auto too_long = [&in](const char* bytes) {
    return "Error in stage at line 53 (hr = 80044074)\n" +
           cause("read", in,
                 "Its format block holds " + std::string(bytes) + " bytes, more than the 1064 read");
  };
  const Case cases[] = {
      {"width 1", 1, 16, 40, "", {1, 16, 4, 64}},
      {"width 2^31 - 1", 0x7FFFFFFF, 16, 40,
       not_rows("width 2147483647, height 16", "103079215104 bytes with padded rows")},
      {"width 2^31", 0x80000000, 16, 40, not_rows("width 2147483648, height 16", "103079215104 bytes")},
      {"width 2^32 - 1", 0xFFFFFFFF, 16, 40,
       not_rows("width 4294967295, height 16", "206158430208 bytes with padded rows")},
      {"height 1", 16, 1, 40, "", {16, 1, 48, 48}},
      {"height -1", 1, static_cast<uint32_t>(-1), 40, "", {1, 1, 4, 4}},
      {"height 2^31 - 1", 16, 0x7FFFFFFF, 40,
       not_rows("width 16, height 2147483647", "103079215056 bytes")},
      {"height 0x80000000", 16, 0x80000000, 40,
       not_rows("width 16, height 2147483648", "103079215104 bytes")},
      {"height 0xFFFFFFFF, width 2^32 - 1", 0xFFFFFFFF, 0xFFFFFFFF, 40,
       not_rows("width 4294967295, height 1", "12884901888 bytes with padded rows")},
      {"height 0x80000000, width 2^32 - 1", 0xFFFFFFFF, 0x80000000, 40,
       not_rows("width 4294967295, height 2147483648", "27670116110564327424 bytes with padded rows")},
      {"format block of 39 bytes", 16, 16, 39, "", {16, 16, 48, 768}},
      {"format block of 1064 bytes", 16, 16, 1064, "", {16, 16, 48, 768}},
      {"format block of 1065 bytes", 16, 16, 1065, too_long("1065")},
      {"format block of 2^31 bytes", 16, 16, 0x80000000, too_long("2147483648")},
  };
  VideoFileInputs p;
  p.noisy_path = in;
  p.block_size = 1;
  for (const Case& c : cases) {
    std::vector<uint8_t> format = avi_test::bitmap_format(16, 16);
    format = avi_test::with_field(avi_test::with_field(format, 4, c.width), 8, c.height);
    if (c.width != 16 || c.height != 16) format = avi_test::with_field(format, 20, 0);
    if (c.format_bytes > 1 << 20) {
      avi_test::write_avi_claiming_format(in, format, c.format_bytes);
    } else {
      format.resize(c.format_bytes);
      const std::vector<uint8_t> frame(static_cast<size_t>(c.geometry.frame_bytes), 7);
      avi_test::write_avi(in, format, {frame});
    }
    avi::StreamReader noisy;
    OpenedStreams s;
    avi_test::Messages said;
    const bool taken = open_inputs(p, nullptr, StreamLines{"stage", 53, 65, 70, 75, 80}, noisy,
                                   nullptr, &s, std::ref(said));
    EXPECT_EQ(said.text, c.expected) << c.name;
    EXPECT_EQ(taken, c.expected.empty()) << c.name;
    if (taken) {
      EXPECT_EQ(s.format_size, static_cast<int32_t>(c.format_bytes)) << c.name;
      const FrameGeometry& g = s.geometry;
      EXPECT_EQ(std::vector<int>({g.W, g.H, g.stride, g.frame_bytes}),
                std::vector<int>({c.geometry.W, c.geometry.H, c.geometry.stride,
                                  c.geometry.frame_bytes}))
          << c.name;
    }
  }
  std::remove(in.c_str());
}

TEST(VideoFileStages, SecondStageMessagesForFilesItCannotUse) {
  const StageSetup s(8);
  const std::string in = temp_path("w_in.avi"), basic = temp_path("w_basic.avi"),
                    out = temp_path("w_out.avi"), other = temp_path("w_other.avi"),
                    missing = temp_path("w_missing.avi");
  write_video(in, smooth_video(12, 10, 4, 5, 3));
  const auto run = [&](const std::string& a, const std::string& b, int Nt = 3) {
    std::remove(out.c_str());
    avi_test::Messages said;
    WienerVideoInputs p = wiener_inputs(s, a, b, out, 8, 10);
    p.temporal_window = Nt;
    run_wiener_video_file(p, std::ref(said));
    return said.text;
  };
  const std::string no_file = cause("read", missing, "No such file or directory");
  EXPECT_EQ(run(missing, missing), "Unable to read the noisy AVI stream!\n" + no_file);
  EXPECT_EQ(run(in, missing), "Unable to read the basic estimate's AVI stream!\n" + no_file);
  EXPECT_FALSE(file_exists(out));
  std::vector<uint8_t> long_format = avi_test::bitmap_format(12, 10);
  long_format.resize(1065);
  avi_test::write_avi(other, long_format, smooth_video(12, 10, 4, 5, 3).frames);
  EXPECT_EQ(run(other, in),
            "Error in " + kWienerPath + " at line 78 (hr = 80044074)\n" +
                cause("read", other, "Its format block holds 1065 bytes, more than the 1064 read"));
  EXPECT_FALSE(file_exists(out));
  write_video(other, smooth_video(16, 10, 4, 5, 3));
  EXPECT_EQ(run(in, other),
            "The basic estimate's AVI stream does not match the noisy one!\n" +
                cause("use", other,
                      "Its frames are 16 x 10, 24 bits per pixel, uncompressed; the noisy ones "
                      "12 x 10, 24 bits per pixel, uncompressed"));
  EXPECT_FALSE(file_exists(out));
  // A basic estimate with fewer frames fails at its own read, while the window slides.
  write_video(basic, smooth_video(12, 10, 3, 5, 3));
  const std::string basic_short = cause("read", basic, "It holds 3 frames");
  EXPECT_EQ(run(in, basic), "Error loading frame 3, line 447 (hr = 8004406f)\n" + basic_short);
  // ... or while the window is filled, before any frame is written.
  write_video(other, smooth_video(12, 10, 6, 5, 3));
  EXPECT_EQ(run(other, basic, 5),
            "Error loading frame 3, line 351 (hr = 8004406f)\n" + basic_short);
  EXPECT_EQ(read_video(out).size(), 0u);
  // The noisy stream's header counts 6 frames but holds 4: the noisy reads fail.
  std::vector<uint8_t> bytes = avi_test::file_bytes(in);
  bytes[108 + 32] = 6;
  avi_test::write_bytes(in, bytes);
  const std::string noisy_short = cause("read", in, "It holds 4 frames");
  EXPECT_EQ(run(in, other, 5), "Error loading frame 4, line 339 (hr = 8004406f)\n" + noisy_short);
  EXPECT_EQ(run(in, other, 3), "Error loading frame 4, line 436 (hr = 8004406f)\n" + noisy_short);
  for (const auto& p : {in, basic, out, other}) std::remove(p.c_str());
}

// Runs `body` with the files of this process limited to `limit` bytes (a write past it fails
// instead of ending the process); returns what it printed.
template <class Body>
std::string with_file_size_limit(rlim_t limit, Body body) {
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  const rlimit r{limit, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &r);
  const std::string text = body();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  return text;
}

TEST(VideoFileStages, FailedWritesAreReportedAndTheRestStillWritten) {
  const Video v = smooth_video(8, 8, 6, 5, 4);
  const std::string in = temp_path("wf_in.avi"), out = temp_path("wf_out.avi");
  write_video(in, v);
  // Header (224 bytes) and two frames of 8 + 192 bytes fit; frame 2 and after do not.
  const std::string said =
      with_file_size_limit(224 + 2 * 200 + 100, [&] { return thr_messages(in, out); });
  std::string expected;
  for (int f = 2; f < 6; ++f)
    expected += "Error, can't write output frame " + std::to_string(f) + ", error in " + kThrPath +
                " at line " + (f == 2 ? "662" : "702") + " (hr = 8004406e)\n";
  EXPECT_EQ(said, expected);
  // Frames 0 and 1, then the three that failed as empty (dropped) frames: frame 1 again.
  const auto frames = read_video(out);
  ASSERT_EQ(frames.size(), 5u);
  for (size_t f = 0; f < 5; ++f) EXPECT_EQ(frames[f], frames[f < 2 ? f : 1]) << f;
  // Nothing of frame 2's cut-short data is left past the end the RIFF header gives.
  const std::vector<uint8_t> bytes = avi_test::file_bytes(out);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.size(),
            8u + (bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t{bytes[7]} << 24));
  // The second stage, with the noisy video as its own basic estimate: its own lines.
  const StageSetup setup(8);
  const std::string wiener_said = with_file_size_limit(224 + 2 * 200 + 100, [&] {
    avi_test::Messages m;
    run_wiener_video_file(wiener_inputs(setup, in, in, out, 8, 5), std::ref(m));
    return m.text;
  });
  std::string wiener_expected;
  for (int f = 2; f < 6; ++f)
    wiener_expected += "Error, can't write output frame " + std::to_string(f) + ", error in " +
                       kWienerPath + " at line " + (f == 2 ? "668" : "714") + " (hr = 8004406e)\n";
  EXPECT_EQ(wiener_said, wiener_expected);
  // Frame 2's chunk header does not fit whole, and the empty chunks that would keep the frame
  // numbers of the failed frames neither: frames 0 and 1 stand, and no index.
  EXPECT_EQ(with_file_size_limit(224 + 2 * 200 + 4, [&] { return thr_messages(in, out); }),
            expected);
  const auto kept = read_video(out);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept, std::vector<std::vector<uint8_t>>(frames.begin(), frames.begin() + 2));
  // Not even the header (224 bytes) fits: the format cannot be set, and the file is no AVI.
  EXPECT_EQ(with_file_size_limit(100, [&] { return thr_messages(in, out); }),
            "Error in " + kThrPath + " at line 80 (hr = 8004406e)\n" +
                cause("write", out, "File too large"));
  EXPECT_TRUE(read_video(out).empty());
  EXPECT_EQ(with_file_size_limit(100,
                                 [&] {
                                   avi_test::Messages m;
                                   run_wiener_video_file(wiener_inputs(setup, in, in, out, 8, 5),
                                                         std::ref(m));
                                   return m.text;
                                 }),
            "Error in " + kWienerPath + " at line 105 (hr = 8004406e)\n" +
                cause("write", out, "File too large"));
  for (const auto& p : {in, out}) std::remove(p.c_str());
}

}  // namespace
}  // namespace cofil::avi_video
