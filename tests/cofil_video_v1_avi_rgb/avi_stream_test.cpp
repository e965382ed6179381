// The AVI layer: round trips through the writer and reader, files ffmpeg writes and reads,
// and handmade files with the chunks a reader must skip or refuse.
#include "avi_stream.h"

#include <gtest/gtest.h>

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
// LIST 'rec ', an odd-sized unknown chunk and a palette change between the frames.
std::vector<uint8_t> handmade_file() {
  const auto hdrl = list("hdrl", cat({chunk("avih", std::vector<uint8_t>(56, 0)),
                                      list("strl", chunk("strh", stream_header("auds", 9))),
                                      list("strl", cat({chunk("strh", stream_header("vids", 2)),
                                                        chunk("strf", bitmap_format(2, 1))})),
                                      chunk("JUNK", std::vector<uint8_t>(7, 0))}));
  const auto movi =
      list("movi", cat({chunk("00wb", {1, 2, 3}), list("rec ", chunk("01dc", kFrameA)),
                        chunk("zzzz", {1}), chunk("01pc", {0, 0, 0, 0}), chunk("01db", kFrameB)}));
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
  int32_t size = 0;
  EXPECT_EQ(r.read_format(nullptr, &size), kOk);
  EXPECT_EQ(size, 40);
  size = 39;
  EXPECT_EQ(r.read_format(got.data(), &size), avi::kBufferSmall);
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
  // Cut inside the second frame: the header still counts two frames, one is there.
  write_bytes(path, std::vector<uint8_t>(good.begin(), good.end() - 4));
  avi::StreamReader r;
  ASSERT_EQ(r.open(path.c_str()), kOk);
  EXPECT_EQ(r.length(), 2);
  EXPECT_EQ(r.frames_present(), 1);
  std::vector<uint8_t> got(8);
  EXPECT_EQ(r.read(1, got.data(), 8), avi::kBadFrame);
  avi::StreamReader missing;
  EXPECT_EQ(missing.open(temp_path("missing.avi").c_str()), avi::kFileOpen);
  EXPECT_EQ(missing.failure(), "No such file or directory");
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

TEST(AviWriter, RoundTripKeepsHeaderFormatAndFrames) {
  const std::string path = temp_path("roundtrip.avi");
  avi::StreamInfo info = video_info();
  info.fcc_handler = 0x20424944;
  info.quality = 7;
  info.frame_rect[2] = 3;
  info.frame_rect[3] = 2;
  std::vector<uint8_t> format = bitmap_format(3, -2);
  format.push_back(0xAB);  // odd-sized format: padded in the file, kept exactly
  const std::vector<std::vector<uint8_t>> frames = {std::vector<uint8_t>(24, 1),
                                                    std::vector<uint8_t>(24, 200)};
  {
    avi::FileWriter w;
    ASSERT_EQ(w.open(path.c_str()), kOk);
    ASSERT_EQ(w.create_stream(info), kOk);
    ASSERT_EQ(w.set_format(format.data(), static_cast<int32_t>(format.size())), kOk);
    ASSERT_EQ(w.write(0, frames[0].data(), 24, avi::kKeyFrame), kOk);
    EXPECT_EQ(w.write(0, frames[1].data(), 24, avi::kKeyFrame), avi::kBadFrame);
    ASSERT_EQ(w.write(1, frames[1].data(), 24, avi::kKeyFrame), kOk);
    EXPECT_TRUE(w.release());
  }
  avi::StreamReader r;
  ASSERT_EQ(r.open(path.c_str()), kOk);
  avi::StreamInfo back;
  ASSERT_EQ(r.info(&back), kOk);
  EXPECT_EQ(back.fcc_type, info.fcc_type);
  EXPECT_EQ(back.fcc_handler, info.fcc_handler);
  EXPECT_EQ(back.rate, 10u);
  EXPECT_EQ(back.quality, 7u);
  EXPECT_EQ(back.frame_rect[2], 3);
  EXPECT_EQ(back.length, 2u);
  std::vector<uint8_t> got_format(64);
  int32_t size = 64;
  ASSERT_EQ(r.read_format(got_format.data(), &size), kOk);
  got_format.resize(static_cast<size_t>(size));
  EXPECT_EQ(got_format, format);
  for (int i = 0; i < 2; ++i) {
    std::vector<uint8_t> got(24);
    ASSERT_EQ(r.read(i, got.data(), 24), kOk);
    EXPECT_EQ(got, frames[static_cast<size_t>(i)]);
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
