// The wide and the cache-bypassing stores: each condition under which an
// operation takes them is forced through a made-up processor or data-cache
// size, and at every alignment the condition allows the bytes written (and
// the bytes left alone) must be those of the plain element-by-element model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "kernel_test_support.h"
#include "transpose_rows.h"
#include "transpose_squares.h"
#include "vector_streaming.h"

namespace cofil::kernels::testing {
namespace {

constexpr unsigned char kFill = 0xAB;

// Bytes from a byte offset past a 64-byte boundary, fill bytes around them.
struct Arena {
  std::vector<unsigned char> storage;
  std::size_t start;
  Arena(std::size_t bytes, int offset) : storage(bytes + 192, kFill) {
    const auto raw = reinterpret_cast<std::uintptr_t>(storage.data());
    start = (64 - raw % 64) % 64 + 64 + static_cast<std::size_t>(offset);
  }
  unsigned char* p() { return storage.data() + start; }
  float* f() { return reinterpret_cast<float*>(p()); }
  void put(std::size_t at, std::uint32_t b) { std::memcpy(p() + at, &b, 4); }
  std::uint32_t get(std::size_t at) const {
    std::uint32_t b;
    std::memcpy(&b, storage.data() + start + at, 4);
    return b;
  }
};

::testing::AssertionResult same_bytes(const Arena& got, const Arena& expected) {
  const auto diff = std::mismatch(got.storage.begin(), got.storage.end(), expected.storage.begin());
  if (diff.first == got.storage.end()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "byte "
         << (static_cast<std::ptrdiff_t>(diff.first - got.storage.begin()) -
             static_cast<std::ptrdiff_t>(got.start))
         << " from the start differs";
}

// Random bit patterns, a fair share of them NaNs with payloads and zeros.
std::uint32_t pattern(std::mt19937& rng) {
  const std::uint32_t special[] = {0x7F800001u, 0xFFC01234u, 0x80000000u, 0u, 0x7FA00005u};
  return rng() % 6 == 0 ? special[rng() % 5] : static_cast<std::uint32_t>(rng());
}

enum class Path { kOrdinary, kStreaming, kTiles, kRows, kVectors, kStraightLine };

const char* path_name(Path p) {
  switch (p) {
    case Path::kOrdinary:
      return "ordinary";
    case Path::kStreaming:
      return "streaming";
    case Path::kTiles:
      return "4 x 4 tiles";
    case Path::kRows:
      return "row by row";
    case Path::kVectors:
      return "16-byte moves";
    default:
      return "straight-line";
  }
}

// Byte offsets of the source and the destination from a 64-byte boundary.
struct Align {
  int src, dst;
};

// One condition: an operation under an injected processor or cache size, the
// alignments at which to run it, and the path it must take there.
struct PathCase {
  std::string name;
  std::vector<Align> aligns;
  Path path;
  std::function<Path(Align)> run;  // checks the bytes, returns the path taken
};

// Every destination residue modulo 16, with the source at the same and at
// another one.
std::vector<Align> every_byte_alignment() {
  std::vector<Align> aligns;
  for (int d = 0; d < 16; ++d) {
    aligns.push_back({d, d});
    aligns.push_back({(d + 7) % 16, d});
  }
  return aligns;
}

std::vector<Align> every_element_alignment() {
  std::vector<Align> aligns;
  for (int d = 0; d < 16; d += 4) {
    aligns.push_back({d, d});
    aligns.push_back({(d + 5) % 16, d});
  }
  return aligns;
}

int head_bytes(int dst_offset) { return (16 - dst_offset % 16) % 16; }

// A "GenuineIntel" processor (or another vendor's) whose leaf 2 lists the
// given descriptors and whose leaf 4 reports the cores sharing the cache.
FakeCpu listing(std::initializer_list<std::uint8_t> codes, std::uint32_t cores = 1,
                const char* vendor = "GenuineIntel", std::uint32_t iterations = 1) {
  FakeCpu cpu;
  std::memcpy(cpu.vendor, vendor, 12);
  cpu.leaf2 = {iterations, 0, 0, 0};
  int byte = 1;
  for (std::uint8_t code : codes) {
    cpu.leaf2[byte / 4] |= static_cast<std::uint32_t>(code) << (8 * (byte % 4));
    ++byte;
  }
  cpu.leaf4 = {{((cores - 1) << 26) | 1u, 0, 0, 0}};
  return cpu;
}

constexpr std::uint8_t k256KiB = 0x21, k512KiB = 0x43, k2MiB = 0x7D, k4MiB = 0x29;

// zero_bytes of `after_head` bytes beyond the destination's alignment head
// (plus the head itself when plus_head).
PathCase zero_case(std::string name, FakeCpu cpu, int bytes, bool plus_head, Path path) {
  auto run = [cpu, bytes, plus_head](Align a) {
    const int n = bytes + (plus_head ? head_bytes(a.dst) : 0);
    Arena dst(n, a.dst);
    Arena expected = dst;
    std::memset(expected.p(), 0, n);
    const bool streams = detail::zero_bytes_streams(cpu.source(), dst.p(), n);
    EXPECT_EQ(zero_bytes_using(cpu.source(), dst.p(), n), KS_OK);
    EXPECT_TRUE(same_bytes(dst, expected));
    return streams ? Path::kStreaming : Path::kOrdinary;
  };
  return {"zero_bytes: " + name, every_byte_alignment(), path, run};
}

// copy_f32 of the fewest elements that span `bytes` beyond the head (when
// plus_head), else of `bytes` / 4 elements.
PathCase copy_case(std::string name, FakeCpu cpu, int bytes, bool plus_head, Path path) {
  auto run = [cpu, bytes, plus_head](Align a) {
    const int n = plus_head ? (bytes + head_bytes(a.dst) + 3) / 4 : bytes / 4;
    std::mt19937 rng(static_cast<unsigned>(n + a.src));
    Arena src(4 * n, a.src), dst(4 * n, a.dst);
    for (int i = 0; i < n; ++i) src.put(4 * i, pattern(rng));
    Arena expected = dst;
    std::memcpy(expected.p(), src.p(), 4 * static_cast<std::size_t>(n));
    const bool streams = detail::copy_f32_streams(cpu.source(), dst.p(), n);
    EXPECT_EQ(copy_f32_using(cpu.source(), src.f(), dst.f(), n), KS_OK);
    EXPECT_TRUE(same_bytes(dst, expected));
    return streams ? Path::kStreaming : Path::kOrdinary;
  };
  return {"copy_f32: " + name, every_byte_alignment(), path, run};
}

PathCase set_case(std::string name, FakeCpu cpu, int n, Path path) {
  auto run = [cpu, n](Align a) {
    Arena dst(4 * static_cast<std::size_t>(n), a.dst);
    Arena expected = dst;
    const std::uint32_t value = (a.src & 1) ? 0x7FA00005u : 0x80000000u;  // sNaN, -0
    for (int i = 0; i < n; ++i) expected.put(4 * i, value);
    const bool streams = detail::set_f32_streams(cpu.source(), n);
    EXPECT_EQ(set_f32_using(cpu.source(), from_bits(value), dst.f(), n), KS_OK);
    EXPECT_TRUE(same_bytes(dst, expected));
    return streams ? Path::kStreaming : Path::kOrdinary;
  };
  return {"set_f32: " + name, every_byte_alignment(), path, run};
}

// add_f32 of `blocks` blocks of eight beyond the alignment head, plus `extra`
// elements.
PathCase add_case(std::string name, int blocks, int extra, std::vector<Align> aligns, Path path) {
  auto run = [blocks, extra](Align a) {
    const int n = (a.dst % 4 == 0 ? head_bytes(a.dst) / 4 : 0) + 8 * blocks + extra;
    std::mt19937 rng(static_cast<unsigned>(n + a.src));
    Arena x(4 * n, a.src), y(4 * n, (a.src + 8) % 16), dst(4 * n, a.dst);
    // Mostly numbers of different magnitudes, so that sums round; some NaNs.
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    const auto operand = [&] {
      return rng() % 9 == 0 ? pattern(rng)
                            : bits(std::ldexp(value(rng), static_cast<int>(rng() % 9) - 4));
    };
    for (int i = 0; i < n; ++i) {
      x.put(4 * i, operand());
      y.put(4 * i, operand());
    }
    Arena expected = dst;
    for (int i = 0; i < n; ++i) {
      expected.put(4 * i, bits(add_left_first(from_bits(x.get(4 * i)), from_bits(y.get(4 * i)))));
    }
    const bool streams = detail::add_f32_streams(dst.p(), n);
    EXPECT_EQ(add_f32(x.f(), y.f(), dst.f(), n), KS_OK);
    EXPECT_TRUE(same_bytes(dst, expected));
    return streams ? Path::kStreaming : Path::kOrdinary;
  };
  return {"add_f32: " + name, std::move(aligns), path, run};
}

// The data-cache size that an injected transpose sees.
int g_cache_bytes = 0;
int fake_cache_size(int* out) {
  *out = g_cache_bytes;
  return KS_OK;
}

// S of height rows x width floats (row step s_stride1) transposed into D of
// width rows (row step d_stride1) by the chunked transpose, with the cache
// size and forcing flag given.
PathCase chunked_case(std::string name, int width, int height, int s_stride1, int d_stride1,
                      int cache, int force, std::vector<Align> aligns, Path path) {
  auto run = [=](Align a) {
    std::mt19937 rng(static_cast<unsigned>(width * 7 + height + a.src));
    Arena s(static_cast<std::size_t>(s_stride1) * height, a.src);
    Arena d(static_cast<std::size_t>(d_stride1) * width, a.dst);
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i)
        s.put(static_cast<std::size_t>(j) * s_stride1 + 4 * i, pattern(rng));
    Arena expected = d;
    for (int i = 0; i < width; ++i)
      for (int j = 0; j < height; ++j)
        expected.put(static_cast<std::size_t>(i) * d_stride1 + 4 * j,
                     s.get(static_cast<std::size_t>(j) * s_stride1 + 4 * i));
    g_cache_bytes = cache;
    const bool streams =
        detail::chunked_transpose_streams(d.p(), width, height, force, fake_cache_size);
    const bool tiles = detail::transposes_in_tiles(s.p(), s_stride1, d.p(), d_stride1);
    detail::transpose_rows_chunked(s.p(), s_stride1, d.p(), d_stride1, width, height, force,
                                   fake_cache_size);
    EXPECT_TRUE(same_bytes(d, expected));
    return streams ? Path::kStreaming : tiles ? Path::kTiles : Path::kRows;
  };
  return {"transpose rows: " + name, std::move(aligns), path, run};
}

// An array of count n x n transposes at row steps stride1 and matrix steps
// stride0 (the same for S and D).
PathCase square_case(std::string name, int n, int stride1, int stride0, std::vector<Align> aligns,
                     Path path) {
  const int count = 5;
  auto run = [=](Align a) {
    std::mt19937 rng(static_cast<unsigned>(n * 31 + stride1 + a.src));
    const std::size_t bytes = static_cast<std::size_t>(stride0) * count;
    Arena s(bytes, a.src), d(bytes, a.dst);
    const auto at = [&](int k, int r, int c) {
      return static_cast<std::size_t>(k) * stride0 + static_cast<std::size_t>(r) * stride1 + 4 * c;
    };
    for (int k = 0; k < count; ++k)
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) s.put(at(k, r, c), pattern(rng));
    Arena expected = d;
    for (int k = 0; k < count; ++k)
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) expected.put(at(k, r, c), s.get(at(k, c, r)));
    const bool vectors =
        detail::square4_in_vectors(s.p(), stride0, stride1, d.p(), stride0, stride1);
    EXPECT_EQ(transpose_matrix_array_f32(s.f(), stride0, stride1, 4, n, n, d.f(), stride0, stride1,
                                         4, count),
              KS_OK);
    EXPECT_TRUE(same_bytes(d, expected));
    return n == 4 && vectors ? Path::kVectors : Path::kStraightLine;
  };
  return {"square transposes: " + name, std::move(aligns), path, run};
}

std::vector<PathCase> path_cases() {
  const int half_mib = 524288;
  const FakeCpu amd = listing({k512KiB, k4MiB}, 1, "AuthenticAMD");
  FakeCpu leaf1_only = listing({k512KiB});
  leaf1_only.highest = 1;
  const std::vector<Align> misaligned_elements = {{0, 2}, {4, 6}, {3, 13}};
  const std::vector<Align> tile_aligned = {{0, 0}, {8, 0}};
  const std::vector<Align> not_tile_aligned = {{4, 0},  {12, 0}, {0, 4}, {0, 8},
                                               {0, 12}, {8, 12}, {0, 2}, {1, 0}};
  const std::vector<Align> stream_aligned = {{0, 0}, {4, 4}, {0, 8}, {8, 12}, {2, 4}};
  const int row37 = 4 * 37, row22 = 4 * 22, row200 = 4 * 200;
  return {
      // zero_bytes: more than half a MiB after the head, a listed cache of at
      // least 512 KiB, and at least that many bytes.
      zero_case("half a MiB and one byte after the head", listing({k512KiB}), half_mib + 1, true,
                Path::kStreaming),
      zero_case("exactly half a MiB after the head", listing({k512KiB}), half_mib, true,
                Path::kOrdinary),
      zero_case("as many bytes as a 2 MiB cache", listing({k2MiB}), 4 * half_mib, false,
                Path::kStreaming),
      zero_case("one byte fewer than a 2 MiB cache", listing({k2MiB}), 4 * half_mib - 1, false,
                Path::kOrdinary),
      zero_case("the largest listed cache decides", listing({k512KiB, k2MiB}), 2 * half_mib, false,
                Path::kOrdinary),
      zero_case("a 256 KiB cache only", listing({k256KiB}), 2 * half_mib, false, Path::kOrdinary),
      zero_case("not GenuineIntel", amd, 2 * half_mib, false, Path::kOrdinary),
      zero_case("leaf 2 read twice", listing({k512KiB}, 1, "GenuineIntel", 2), 2 * half_mib, false,
                Path::kOrdinary),
      zero_case("no leaf 2", leaf1_only, 2 * half_mib, false, Path::kOrdinary),
      // copy_f32: at least half a MiB after the head, and at least half the
      // listed cache divided by the cores that share it.
      copy_case("half a MiB after the head", listing({k512KiB}), half_mib, true, Path::kStreaming),
      copy_case("one element short of half a MiB after the head", listing({k512KiB}), half_mib - 4,
                true, Path::kOrdinary),
      copy_case("1 MiB, half of 4 MiB shared by two cores", listing({k4MiB}, 2), 2 * half_mib,
                false, Path::kStreaming),
      copy_case("one element short of it", listing({k4MiB}, 2), 2 * half_mib - 4, false,
                Path::kOrdinary),
      copy_case("the same bytes with four cores sharing", listing({k4MiB}, 4), 2 * half_mib - 4,
                false, Path::kStreaming),
      copy_case("a 256 KiB cache only", listing({k256KiB}), 2 * half_mib, false, Path::kOrdinary),
      copy_case("not GenuineIntel", amd, 2 * half_mib, false, Path::kOrdinary),
      // set_f32: more than 262144 elements and more bytes than the cache.
      set_case("262145 elements, 512 KiB listed", listing({k512KiB}), half_mib / 2 + 1,
               Path::kStreaming),
      set_case("262144 elements", listing({k512KiB}), half_mib / 2, Path::kOrdinary),
      set_case("as many bytes as a 2 MiB cache", listing({k2MiB}), half_mib, Path::kOrdinary),
      set_case("one element more", listing({k2MiB}), half_mib + 1, Path::kStreaming),
      set_case("not GenuineIntel", amd, half_mib, Path::kOrdinary),
      set_case("no leaf 2", leaf1_only, half_mib, Path::kOrdinary),
      // add_f32: more than 10922 blocks of eight after the head, any processor.
      add_case("10923 blocks", 10923, 0, every_element_alignment(), Path::kStreaming),
      add_case("10923 blocks and a tail", 10923, 7, every_element_alignment(), Path::kStreaming),
      add_case("10922 blocks and a tail", 10922, 7, every_element_alignment(), Path::kOrdinary),
      add_case("elements not 4-byte aligned", 20000, 3, misaligned_elements, Path::kOrdinary),
      // transpose_rows: 4 x 4 tiles when S and its row step are 8-byte aligned
      // and D and its row step 16-byte aligned, else row by row.
      chunked_case("37 x 22, partial tiles both ways", 37, 22, row37 + 4, row22 + 8, 0, 0,
                   tile_aligned, Path::kTiles),
      chunked_case("37 x 22 off the tile alignment", 37, 22, row37 + 4, row22 + 8, 0, 0,
                   not_tile_aligned, Path::kRows),
      chunked_case("destination row step not a multiple of 16", 37, 22, row37 + 4, row22 + 4, 0, 0,
                   {{0, 0}, {8, 0}, {0, 4}}, Path::kRows),
      chunked_case("source row step not a multiple of 8", 37, 22, row37, row22 + 8, 0, 0,
                   {{0, 0}, {8, 0}}, Path::kRows),
      // Streaming beyond 128 rows and columns when S and D exceed the cache.
      chunked_case("200 x 200, cache below 8 w h", 200, 200, row200, row200, 8 * 200 * 200 - 4, 0,
                   stream_aligned, Path::kStreaming),
      chunked_case("200 x 200, cache of 8 w h", 200, 200, row200, row200, 8 * 200 * 200, 0,
                   tile_aligned, Path::kTiles),
      chunked_case("200 x 200, cache unknown", 200, 200, row200, row200, 0, 0, {{0, 0}, {8, 0}},
                   Path::kTiles),
      chunked_case("200 x 200, destination not 4-byte aligned", 200, 200, row200, row200, 1024, 0,
                   {{0, 2}}, Path::kRows),
      chunked_case("128 x 1000, small cache", 128, 1000, 4 * 128, 4 * 1000, 1024, 0, {{0, 0}},
                   Path::kTiles),
      chunked_case("forced, 33 wide: all rows in one chunk", 33, 70, 4 * 33 + 8, 4 * 70, 0, 1,
                   stream_aligned, Path::kStreaming),
      chunked_case("forced, 32 wide: chunks of 64 rows", 32, 150, 4 * 32, 4 * 150 + 4, 0, 1,
                   stream_aligned, Path::kStreaming),
      // Square arrays: 16-byte moves for 4 x 4 when both bases and matrix
      // steps are 16-byte aligned and both row steps 16; straight-line code
      // for the sizes 3 to 6 otherwise.
      square_case("4 x 4, 64 adjacent bytes each", 4, 16, 64, {{0, 0}}, Path::kVectors),
      square_case("4 x 4, matrix step 80", 4, 16, 80, {{0, 0}}, Path::kVectors),
      square_case("4 x 4 off a 16-byte boundary", 4, 16, 64, {{0, 4}, {4, 0}, {8, 8}, {12, 12}},
                  Path::kStraightLine),
      square_case("4 x 4, row step 20", 4, 20, 80, {{0, 0}}, Path::kStraightLine),
      square_case("4 x 4, matrix step 68", 4, 16, 68, {{0, 0}}, Path::kStraightLine),
      square_case("3 x 3", 3, 12, 36, {{0, 0}, {4, 8}}, Path::kStraightLine),
      square_case("5 x 5", 5, 24, 124, {{0, 0}, {4, 8}}, Path::kStraightLine),
      square_case("6 x 6", 6, 24, 144, {{0, 0}, {4, 8}}, Path::kStraightLine),
  };
}

TEST(StorePaths, EveryConditionGivesTheBitsOfThePlainModel) {
  for (const PathCase& c : path_cases()) {
    for (const Align a : c.aligns) {
      SCOPED_TRACE(::testing::Message()
                   << c.name << ", source at +" << a.src << ", destination at +" << a.dst);
      EXPECT_STREQ(path_name(c.run(a)), path_name(c.path));
    }
  }
}

}  // namespace
}  // namespace cofil::kernels::testing
