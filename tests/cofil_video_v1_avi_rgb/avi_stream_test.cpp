// The AVI layer: round trips through the writer and reader, files ffmpeg writes and reads,
// and handmade files with the chunks a reader must skip or refuse.
#include "avi_stream.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "avi_test_support.h"

namespace cofil::avi_test {
namespace {

using avi::kOk;

std::vector<uint8_t> chunk(const char* id, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> c(id, id + 4);
  const uint32_t n = static_cast<uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) c.push_back(static_cast<uint8_t>(n >> (8 * i)));
  c.insert(c.end(), data.begin(), data.end());
  if (n & 1) c.push_back(0);
  return c;
}
std::vector<uint8_t> list(const char* type, const std::vector<uint8_t>& body,
                          const char* id = "LIST") {
  std::vector<uint8_t> data(type, type + 4);
  data.insert(data.end(), body.begin(), body.end());
  return chunk(id, data);
}
std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
std::vector<uint8_t> stream_header(const char* type, uint32_t length) {
  std::vector<uint8_t> h(56, 0);
  std::copy(type, type + 4, h.begin());
  h[20] = 1;   // scale
  h[24] = 10;  // rate
  for (int i = 0; i < 4; ++i)
    h[static_cast<size_t>(32 + i)] = static_cast<uint8_t>(length >> (8 * i));
  return h;
}

// A 2 x 1 frame is 6 bytes of pixels in an 8-byte padded row.
const std::vector<uint8_t> kFrameA = {1, 2, 3, 4, 5, 6, 0, 0};
const std::vector<uint8_t> kFrameB = {9, 8, 7, 6, 5, 4, 0, 0};

// An audio stream first, so the video frames are '01dc'; a JUNK chunk, a frame inside
// LIST 'rec ', an odd-sized unknown chunk and a palette change between the frames. The last
// frame, last in the file, in a LIST 'rec ' of its own too where `records` says so.
std::vector<uint8_t> handmade_file(bool records = false) {
  const auto hdrl = list("hdrl", cat({chunk("avih", std::vector<uint8_t>(56, 0)),
                                      list("strl", chunk("strh", stream_header("auds", 9))),
                                      list("strl", cat({chunk("strh", stream_header("vids", 2)),
                                                        chunk("strf", bitmap_format(2, 1))})),
                                      chunk("JUNK", std::vector<uint8_t>(7, 0))}));
  const auto movi =
      list("movi", cat({chunk("00wb", {1, 2, 3}), list("rec ", chunk("01dc", kFrameA)),
                        chunk("zzzz", {1}), chunk("01pc", {0, 0, 0, 0}),
                        records ? list("rec ", chunk("01db", kFrameB)) : chunk("01db", kFrameB)}));
  return list("AVI ", cat({hdrl, chunk("JUNK", std::vector<uint8_t>(12, 0)), movi}), "RIFF");
}

TEST(AviReader, FindsTheVideoFramesAmongChunksItSkips) {
  const std::string path = temp_path("handmade.avi");
  write_bytes(path, handmade_file());
  avi::StreamReader r;
  ASSERT_EQ(r.open(path.c_str()), kOk);
  EXPECT_EQ(r.frames_present(), 2);
  EXPECT_EQ(r.length(), 2);
  std::vector<uint8_t> got(8, 0xEE);
  ASSERT_EQ(r.read(0, got.data(), 8), kOk);
  EXPECT_EQ(got, kFrameA);
  ASSERT_EQ(r.read(1, got.data(), 8), kOk);
  EXPECT_EQ(got, kFrameB);
  EXPECT_EQ(r.read(2, got.data(), 8), avi::kBadFrame);
  EXPECT_EQ(r.read(0, got.data(), 7), avi::kFrameSize);
  EXPECT_EQ(r.read(0, std::vector<uint8_t>(9).data(), 9), avi::kFrameSize);
  EXPECT_EQ(r.format_bytes(), 40);
  int32_t size = 39;
  EXPECT_EQ(r.read_format(got.data(), &size), avi::kBufferSmall);
  EXPECT_EQ(r.failure(), "Its format block holds 40 bytes, more than the 39 read");
  std::remove(path.c_str());
}

TEST(AviReader, RefusesMalformedFilesAndKeepsFramesBeforeACut) {
  const std::vector<uint8_t> good = handmade_file();
  std::vector<uint8_t> not_avi = good;
  not_avi[8] = 'W';
  std::vector<uint8_t> huge_strf = good;
  // The strf size of the video stream pointing far past its list.
  for (size_t i = 0; i + 4 < huge_strf.size(); ++i)
    if (std::equal(huge_strf.begin() + static_cast<long>(i),
                   huge_strf.begin() + static_cast<long>(i) + 4, "strf")) {
      huge_strf[i + 7] = 0x7F;
      break;
    }
  const auto no_video =
      list("AVI ", list("hdrl", list("strl", chunk("strh", stream_header("auds", 1)))), "RIFF");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t result;
    const char* failure;
  };
  const char* const not_riff = "Not a RIFF 'AVI ' file";
  const char* const malformed = "Its AVI headers are cut short or malformed";
  const Case cases[] = {
      {"empty", {}, avi::kFileRead, not_riff},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 40), avi::kFileRead,
       malformed},
      {"not AVI", not_avi, avi::kFileRead, not_riff},
      {"strf past its list", huge_strf, avi::kFileRead, malformed},
      {"list without its type", list("AVI ", chunk("LIST", {'h', 'd'}), "RIFF"), avi::kFileRead,
       malformed},
      {"no video stream", no_video, avi::kNoStream, "It holds no video stream"},
  };
  const std::string path = temp_path("malformed.avi");
  for (const Case& c : cases) {
    write_bytes(path, c.bytes);
    avi::StreamReader r;
    EXPECT_EQ(r.open(path.c_str()), c.result) << c.name;
    EXPECT_FALSE(r.is_open()) << c.name;
    EXPECT_EQ(r.failure(), c.failure) << c.name;
  }
  // Files cut short: the header still counts two frames, the frames before the cut are there,
  // and a read past them says whether the file ends inside a frame, whatever holds it.
  const std::vector<uint8_t> records = handmade_file(true);
  struct Cut {
    const char* name;
    const std::vector<uint8_t>& file;
    size_t cut;  // bytes cut off its end
    int present;
    const char* failure;
  };
  const Cut cuts[] = {
      {"inside the last frame", good, 4, 1, "It ends inside frame 1"},
      {"inside the last frame's chunk header", good, 12, 1, "It ends inside frame 1"},
      {"two bytes into the last frame's chunk header", good, 14, 1, "It ends inside frame 1"},
      {"before the last frame's chunk", good, 16, 1, "It holds 1 frame"},
      {"inside a frame in LIST 'rec '", records, 4, 1, "It ends inside frame 1"},
      {"inside the header of a frame in LIST 'rec '", records, 12, 1, "It ends inside frame 1"},
      {"inside the header of LIST 'rec '", records, 26, 1, "It holds 1 frame"},
  };
  for (const Cut& c : cuts) {
    write_bytes(path, std::vector<uint8_t>(c.file.begin(), c.file.end() - static_cast<long>(c.cut)));
    avi::StreamReader r;
    ASSERT_EQ(r.open(path.c_str()), kOk) << c.name;
    EXPECT_EQ(r.length(), 2) << c.name;
    EXPECT_EQ(r.frames_present(), c.present) << c.name;
    std::vector<uint8_t> got(8);
    EXPECT_EQ(r.read(c.present, got.data(), 8), avi::kBadFrame) << c.name;
    EXPECT_EQ(r.failure(), c.failure) << c.name;
  }
  avi::StreamReader missing;
  EXPECT_EQ(missing.open(temp_path("missing.avi").c_str()), avi::kFileOpen);
  EXPECT_EQ(missing.failure(), "No such file or directory");
  std::remove(path.c_str());
}

// A 'movi' list of more chunk headers than the reader buffers at once, some straddling where
// one buffer ends: every frame is found where it is.
TEST(AviReader, FindsEveryFrameAmongManySmallChunks) {
  std::vector<uint8_t> movi;
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 30000; ++i) {
    std::vector<uint8_t> c;
    if (i % 3 == 0) {
      frames.push_back(std::vector<uint8_t>(8, static_cast<uint8_t>(i / 3)));
      frames.back()[0] = static_cast<uint8_t>(i / 768);
      c = chunk("00db", frames.back());
    } else {
      c = chunk("JUNK", std::vector<uint8_t>(static_cast<size_t>(i % 5), 0));
    }
    movi.insert(movi.end(), c.begin(), c.end());
  }
  const auto hdrl = list("hdrl", list("strl", cat({chunk("strh", stream_header("vids", 10000)),
                                                   chunk("strf", bitmap_format(2, 1))})));
  const std::string path = temp_path("many_chunks.avi");
  write_bytes(path, list("AVI ", cat({hdrl, list("movi", movi)}), "RIFF"));
  avi::StreamReader r;
  ASSERT_EQ(r.open(path.c_str()), kOk);
  ASSERT_EQ(r.frames_present(), 10000);
  for (int f = 0; f < 10000; ++f) {
    std::vector<uint8_t> got(8);
    ASSERT_EQ(r.read(f, got.data(), 8), kOk) << f;
    ASSERT_EQ(got, frames[static_cast<size_t>(f)]) << f;
  }
  std::remove(path.c_str());
}

// An empty chunk after a frame is a dropped frame, which players show as the frame before
// again; an empty first frame has nothing before it and stays empty.
TEST(AviReader, ADroppedFrameReadsAsTheFrameBefore) {
  const std::string path = temp_path("dropped.avi");
  const std::vector<uint8_t> none;
  write_avi(path, bitmap_format(2, 1), {none, kFrameA, none, none, kFrameB, none});
  avi::StreamReader r;
  ASSERT_EQ(r.open(path.c_str()), kOk);
  ASSERT_EQ(r.frames_present(), 6);
  EXPECT_EQ(r.frame_bytes(0), 0);
  const std::vector<uint8_t> expected[] = {none, kFrameA, kFrameA, kFrameA, kFrameB, kFrameB};
  for (int f = 0; f < 6; ++f) {
    std::vector<uint8_t> got(static_cast<size_t>(r.frame_bytes(f)));
    ASSERT_EQ(r.read(f, got.data(), r.frame_bytes(f)), kOk) << f;
    EXPECT_EQ(got, expected[f]) << f;
  }
  std::remove(path.c_str());
}

// A file cut short after it was opened: what it no longer holds reads as the end of the file.
TEST(AviReader, AFileCutAfterOpeningEndsInsideWhatItLost) {
  const std::string path = temp_path("cut_later.avi");
  const std::vector<uint8_t> bytes = handmade_file();
  write_bytes(path, bytes);
  const std::string strf = "strf";
  const auto format = std::search(bytes.begin(), bytes.end(), strf.begin(), strf.end());
  ASSERT_NE(format, bytes.end());
  avi::StreamReader r;
  ASSERT_EQ(r.open(path.c_str()), kOk);
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(format - bytes.begin()) + 8 + 20), 0);
  std::vector<uint8_t> got(40);
  int32_t size = 40;
  EXPECT_EQ(r.read_format(got.data(), &size), avi::kFileRead);
  EXPECT_EQ(r.failure(), "It ends inside its format block");
  EXPECT_EQ(r.read(0, got.data(), 8), avi::kFileRead);
  EXPECT_EQ(r.failure(), "It ends inside frame 0");
  std::remove(path.c_str());
}

// The writer never empties a file it is told is being read, whichever path names it.
TEST(AviWriter, RefusesToOpenAnInputAndLeavesItWhole) {
  const std::string path = temp_path("kept.avi"), link_path = temp_path("kept_link.avi"),
                    other = temp_path("kept_other.avi");
  write_avi(path, bitmap_format(2, 1), {kFrameA, kFrameB});
  const std::vector<uint8_t> bytes = file_bytes(path);
  ASSERT_EQ(symlink(path.c_str(), link_path.c_str()), 0);
  avi::StreamReader r;
  ASSERT_EQ(r.open(path.c_str()), kOk);
  avi::FileId id;
  ASSERT_EQ(r.id(&id), kOk);
  for (const std::string& p : {path, link_path}) {
    avi::FileWriter w;
    EXPECT_EQ(w.open(p.c_str(), {id}), avi::kIsInput) << p;
    EXPECT_TRUE(w.release());
    EXPECT_EQ(file_bytes(path), bytes) << p;
  }
  EXPECT_TRUE(avi::same_file(path.c_str(), link_path.c_str()));
  EXPECT_FALSE(avi::same_file(path.c_str(), other.c_str()));  // no such file
  avi::FileWriter w;
  EXPECT_EQ(w.open(other.c_str(), {id}), kOk);
  EXPECT_TRUE(w.release());
  EXPECT_TRUE(file_exists(other));
  EXPECT_FALSE(avi::same_file(path.c_str(), other.c_str()));
  for (const auto& p : {path, link_path, other}) std::remove(p.c_str());
}

uint32_t field_at(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

// The stream header, an odd-sized format and the frames come back as written. The main header
// gives microseconds per frame and bytes per second of the largest frame, at most 0xFFFFFFFF.
TEST(AviWriter, RoundTripKeepsHeaderFormatAndFrames) {
  const std::string path = temp_path("roundtrip.avi");
  struct Case {
    const char* name;
    uint32_t scale, rate;
    int W, H;
    uint32_t us_per_frame, bytes_per_second;
  };
  const Case cases[] = {
      {"10 frames a second, 3 x 2 top-down", 1, 10, 3, -2, 100000, 240},
      {"no rate", 1, 0, 3, -2, 0, 0},
      {"5000 seconds a frame", 5000, 1, 3, -2, 0xFFFFFFFF, 0},
      {"the longest frame time", 0xFFFFFFFF, 1, 3, -2, 0xFFFFFFFF, 0},
      // 12288 bytes a frame, a million frames a second: 12,288,000,000 bytes a second.
      {"a million frames a second, 64 x 64", 1, 1000000, 64, 64, 1, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    avi::StreamInfo info = video_info();
    info.fcc_handler = 0x20424944;
    info.scale = c.scale;
    info.rate = c.rate;
    info.quality = 7;
    info.frame_rect[2] = 3;
    info.frame_rect[3] = 2;
    std::vector<uint8_t> format = bitmap_format(c.W, c.H);
    format.push_back(0xAB);  // odd-sized format: padded in the file, kept exactly
    const size_t bytes = static_cast<size_t>(field_at(format, 20));
    const std::vector<std::vector<uint8_t>> frames = {std::vector<uint8_t>(bytes, 1),
                                                      std::vector<uint8_t>(bytes, 200)};
    const int32_t n = static_cast<int32_t>(bytes);
    {
      avi::FileWriter w;
      ASSERT_EQ(w.open(path.c_str()), kOk);
      ASSERT_EQ(w.create_stream(info), kOk);
      ASSERT_EQ(w.set_format(format.data(), static_cast<int32_t>(format.size())), kOk);
      ASSERT_EQ(w.write(0, frames[0].data(), n, avi::kKeyFrame), kOk);
      EXPECT_EQ(w.write(0, frames[1].data(), n, avi::kKeyFrame), avi::kBadFrame);
      ASSERT_EQ(w.write(1, frames[1].data(), n, avi::kKeyFrame), kOk);
      EXPECT_TRUE(w.release());
    }
    const std::vector<uint8_t> file = file_bytes(path);
    EXPECT_EQ(field_at(file, 32), c.us_per_frame) << c.name;
    EXPECT_EQ(field_at(file, 36), c.bytes_per_second) << c.name;
    avi::StreamReader r;
    ASSERT_EQ(r.open(path.c_str()), kOk) << c.name;
    avi::StreamInfo back;
    ASSERT_EQ(r.info(&back), kOk);
    EXPECT_EQ(back.fcc_type, info.fcc_type);
    EXPECT_EQ(back.fcc_handler, info.fcc_handler);
    EXPECT_EQ(back.scale, c.scale);
    EXPECT_EQ(back.rate, c.rate);
    EXPECT_EQ(back.quality, 7u);
    EXPECT_EQ(back.frame_rect[2], 3);
    EXPECT_EQ(back.length, 2u);
    std::vector<uint8_t> got_format(64);
    int32_t size = 64;
    ASSERT_EQ(r.read_format(got_format.data(), &size), kOk);
    got_format.resize(static_cast<size_t>(size));
    EXPECT_EQ(got_format, format) << c.name;
    for (int i = 0; i < 2; ++i) {
      std::vector<uint8_t> got(bytes);
      ASSERT_EQ(r.read(i, got.data(), n), kOk);
      EXPECT_EQ(got, frames[static_cast<size_t>(i)]) << c.name;
    }
  }
  std::remove(path.c_str());
}

// ffmpeg writes top-down frames (negative height), JUNK and vprp chunks; the reader must take
// them, and ffmpeg must decode what the writer makes.
TEST(AviWithFfmpeg, ReadsItsFilesAndItDecodesOurs) {
  const std::string in = temp_path("ffmpeg_in.avi"), raw = temp_path("ffmpeg.bgr"),
                    out = temp_path("ffmpeg_out.avi"), back = temp_path("ffmpeg_back.bgr");
  const std::string make =
      "ffmpeg -v error -y -f lavfi -i testsrc=size=20x6:rate=10 -frames:v 4 "
      "-c:v rawvideo -pix_fmt bgr24 " +
      in;
  ASSERT_EQ(std::system(make.c_str()), 0);
  ASSERT_EQ(
      std::system(("ffmpeg -v error -y -i " + in + " -f rawvideo -pix_fmt bgr24 " + raw).c_str()),
      0);
  const std::vector<uint8_t> expected = file_bytes(raw);
  ASSERT_EQ(expected.size(), 4u * 20 * 6 * 3);

  avi::StreamReader r;
  ASSERT_EQ(r.open(in.c_str()), kOk);
  ASSERT_EQ(r.length(), 4);
  uint8_t format[1064];
  int32_t size = sizeof format;
  ASSERT_EQ(r.read_format(format, &size), kOk);
  avi::StreamInfo info;
  ASSERT_EQ(r.info(&info), kOk);
  avi::FileWriter w;
  ASSERT_EQ(w.open(out.c_str()), kOk);
  ASSERT_EQ(w.create_stream(info), kOk);
  ASSERT_EQ(w.set_format(format, size), kOk);
  std::vector<uint8_t> all;
  for (int f = 0; f < 4; ++f) {
    std::vector<uint8_t> frame(360);
    ASSERT_EQ(r.read(f, frame.data(), 360), kOk);
    all.insert(all.end(), frame.begin(), frame.end());
    ASSERT_EQ(w.write(f, frame.data(), 360, avi::kKeyFrame), kOk);
  }
  EXPECT_EQ(all, expected);
  ASSERT_TRUE(w.release());
  ASSERT_EQ(
      std::system(("ffmpeg -v error -y -i " + out + " -f rawvideo -pix_fmt bgr24 " + back).c_str()),
      0);
  EXPECT_EQ(file_bytes(back), expected);
  for (const auto& p : {in, raw, out, back}) std::remove(p.c_str());
}

}  // namespace
}  // namespace cofil::avi_test
