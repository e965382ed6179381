// Helpers of the video-file tests and benchmarks: temporary paths, synthetic frames and AVI
// files written with the project's writer, the orthonormal DCT matrix, and a printer that
// collects the stages' messages.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "avi_stream.h"

namespace cofil::avi_test {

inline std::string temp_path(const std::string& name) {
  return "/tmp/cofil_avi_test_" + std::to_string(getpid()) + "_" + name;
}

inline bool file_exists(const std::string& path) { return std::ifstream(path).good(); }

inline std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A 40-byte bitmap header of W x H frames with the given bit count and row padding.
inline std::vector<uint8_t> bitmap_format(int W, int H, int bits = 24) {
  std::vector<uint8_t> f(40, 0);
  const auto put = [&f](int at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  const int stride = (W * bits / 8 + 3) / 4 * 4;
  put(0, 40, 4);
  put(4, static_cast<uint32_t>(W), 4);
  put(8, static_cast<uint32_t>(H), 4);
  put(12, 1, 2);
  put(14, static_cast<uint32_t>(bits), 2);
  put(20, static_cast<uint32_t>(stride * (H < 0 ? -H : H)), 4);
  return f;
}

// `format` with the 32-bit field at byte `at` set to `v` (width 4, height 8, frame size 20).
inline std::vector<uint8_t> with_field(std::vector<uint8_t> format, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    format[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
  return format;
}

inline avi::StreamInfo video_info() {
  avi::StreamInfo info;
  info.fcc_type = 0x73646976;  // 'vids'
  info.scale = 1;
  info.rate = 10;
  return info;
}

// A file of the given frames (each the full padded frame bytes).
inline void write_avi(const std::string& path, const std::vector<uint8_t>& format,
                      const std::vector<std::vector<uint8_t>>& frames) {
  avi::FileWriter w;
  w.open(path.c_str());
  w.create_stream(video_info());
  w.set_format(format.data(), static_cast<int32_t>(format.size()));
  for (size_t i = 0; i < frames.size(); ++i)
    w.write(static_cast<int32_t>(i), frames[i].data(), static_cast<int32_t>(frames[i].size()),
            avi::kKeyFrame);
  w.release();
}

// A file without frames whose format block claims `claimed` bytes, more than `format` holds:
// the file of `format` as write_avi writes it, its strf chunk and the lists around it grown to
// that size, and the file lengthened to hold it, sparse (a few KB on disk however large).
inline void write_avi_claiming_format(const std::string& path, const std::vector<uint8_t>& format,
                                      uint32_t claimed) {
  write_avi(path, format, {});
  std::vector<uint8_t> bytes = file_bytes(path);
  const auto field = [&bytes](int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{bytes[static_cast<size_t>(at + i)]} << (8 * i);
    return v;
  };
  // The writer's layout: the sizes of the RIFF chunk, the hdrl and strl lists and the strf
  // chunk at bytes 4, 16, 92 and 168, the format's data from byte 172, padded to even sizes.
  const uint64_t end = 172 + uint64_t{claimed} + (claimed & 1);
  const uint32_t grown = static_cast<uint32_t>(end - 172 - format.size() - (format.size() & 1));
  bytes = with_field(with_field(bytes, 16, field(16) + grown), 92, field(92) + grown);
  bytes = with_field(with_field(bytes, 4, static_cast<uint32_t>(end - 8)), 168, claimed);
  write_bytes(path, bytes);
  if (truncate(path.c_str(), static_cast<off_t>(end)) != 0) std::remove(path.c_str());
}

// The orthonormal n-point DCT-II, column-major (row k, column x at k + n x), in single.
inline std::vector<float> dct_matrix(int n) {
  std::vector<float> D(static_cast<size_t>(n * n));
  for (int k = 0; k < n; ++k)
    for (int x = 0; x < n; ++x)
      D[static_cast<size_t>(k + n * x)] =
          static_cast<float>((k == 0 ? std::sqrt(1.0 / n) : std::sqrt(2.0 / n)) *
                             std::cos((2 * x + 1) * k * M_PI / (2 * n)));
  return D;
}

// Reproducible pseudo-random bytes.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : s_(seed) {}
  uint32_t next() {
    s_ = s_ * 1664525u + 1013904223u;
    return s_ >> 8;
  }

 private:
  uint32_t s_;
};

struct Messages {
  std::string text;
  void operator()(const std::string& s) { text += s; }
};

}  // namespace cofil::avi_test
