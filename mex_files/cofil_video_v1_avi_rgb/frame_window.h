// The sliding window of frames the video-file stages filter over: per slot, one or two rings
// of opponent-colour int16 frames (and a plane of the c0 samples of the ring that matching
// reads, in contiguous rows), per-pixel per-channel numerators and weights, and one flag byte
// per block position. Sliding rotates the slot tables, never the data.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "opponent_colour.h"

namespace cofil::avi_video {

// Frame size as read and written: W x H pixels of three bytes, rows of `stride` bytes: 3W for
// a file that stores its rows packed, 3W rounded up to a multiple of 4 for one that pads them.
struct FrameGeometry {
  int W = 0;
  int H = 0;
  int stride = 0;
  int frame_bytes = 0;
  size_t pixels() const { return static_cast<size_t>(W) * static_cast<size_t>(H); }
};

// Products of sizes that may not wrap; false when they do.
inline bool checked_product(size_t a, size_t b, size_t* out) {
  if (a != 0 && b > SIZE_MAX / a) return false;
  *out = a * b;
  return true;
}

// The machine's memory in bytes (SIZE_MAX where it cannot be told).
inline size_t physical_memory() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  size_t bytes = 0;
  if (pages <= 0 || page <= 0 ||
      !checked_product(static_cast<size_t>(pages), static_cast<size_t>(page), &bytes))
    return SIZE_MAX;
  return bytes;
}

template <int Rings>
class FrameWindow {
 public:
  // Throws std::bad_alloc (or length_error) when the window does not fit in memory. A window
  // larger than the machine's memory is not asked for: a kernel that grants it anyway ends the
  // host while the window is zeroed.
  FrameWindow(const FrameGeometry& g, int slots) : geometry_(g) {
    size_t per_slot = 0, all = 0, bytes = 0;
    // Per sample: a numerator, a weight and one int16 a ring; per pixel a flag and a c0 sample.
    constexpr size_t kBytesPerSample = 2 * sizeof(float) + Rings * sizeof(int16_t) + 1;
    if (!checked_product(g.pixels(), 3, &per_slot) ||
        !checked_product(per_slot, static_cast<size_t>(slots), &all) ||
        !checked_product(all, kBytesPerSample, &bytes) || bytes > physical_memory())
      throw std::bad_alloc();
    numerators_.assign(all, 0.0f);
    weights_.assign(all, 0.0f);
    flags_.assign(all / 3, 0);
    for (auto& ring : colour_) ring.assign(all, 0);
    luma_.assign(all / 3, 0);
    for (int s = 0; s < slots; ++s) order_.push_back(s);
  }

  const FrameGeometry& geometry() const { return geometry_; }

  float* numerators(int slot) { return numerators_.data() + part(slot) * 3; }
  float* weights(int slot) { return weights_.data() + part(slot) * 3; }
  uint8_t* flags(int slot) { return flags_.data() + part(slot); }
  int16_t* colour(int ring, int slot) { return colour_[ring].data() + part(slot) * 3; }
  int16_t* luma(int slot) { return luma_.data() + part(slot); }
  // The raw bytes of a frame borrow the slot's numerators (12 bytes per pixel) on reading and
  // its first colour frame (6 bytes per pixel) on writing; both hold a frame of either layout.
  uint8_t* read_buffer(int slot) { return reinterpret_cast<uint8_t*>(numerators(slot)); }
  uint8_t* write_buffer(int slot) { return reinterpret_cast<uint8_t*>(colour(0, slot)); }

  void clear_sums(int slot) {
    std::fill_n(numerators(slot), geometry_.pixels() * 3, 0.0f);
    std::fill_n(weights(slot), geometry_.pixels() * 3, 0.0f);
    std::fill_n(flags(slot), geometry_.pixels(), uint8_t{0});
  }

  // Slot 0's storage becomes the last slot's; every other slot moves down by one.
  void rotate() { std::rotate(order_.begin(), order_.begin() + 1, order_.end()); }

 private:
  size_t part(int slot) const {
    return static_cast<size_t>(order_[static_cast<size_t>(slot)]) * geometry_.pixels();
  }

  FrameGeometry geometry_;
  std::vector<int> order_;
  std::vector<float> numerators_;
  std::vector<float> weights_;
  std::vector<uint8_t> flags_;
  std::vector<int16_t> colour_[Rings];
  std::vector<int16_t> luma_;
};

// Pixel (x, y) of a frame as read: bytes at y * stride + 3x. `luma` (when given) receives the
// c0 samples alone.
inline void frame_to_opponent(const FrameGeometry& g, uint8_t* bytes, int16_t* colour,
                              int16_t* luma) {
  for (int y = 0; y < g.H; ++y)
    for (int x = 0; x < g.W; ++x) {
      uint8_t* p = bytes + static_cast<size_t>(y) * g.stride + 3 * static_cast<size_t>(x);
      const size_t i = static_cast<size_t>(y) * g.W + x;
      opponent_transform(p, colour + 3 * i);
      if (luma) luma[i] = colour[3 * i];
    }
  // The read buffer is a slot's numerators: leave them clear for the filter.
  std::fill_n(bytes, static_cast<size_t>(g.frame_bytes), uint8_t{0});
}

// The frame schedule over `end` frames with a window of Nt (odd) slots. `load(frame, slot,
// sliding)` returns false to stop the call; `filter(cur)` filters the current slot;
// `write(slot, frame, leaving)` writes one slot out; `rotate()` slides the window.
template <class Load, class Filter, class Write, class Rotate>
bool run_frame_loop(int end, int Nt, Load&& load, Filter&& filter, Write&& write, Rotate&& rotate) {
  for (int k = 0; k < Nt; ++k)
    if (!load(k, k, false)) return false;
  const int half = Nt >> 1;
  int cur = -1;
  for (int t = 0; t < end; ++t) {
    if (half < t && t < end - half) {
      rotate();
      if (!load(t + half, Nt - 1, true)) return false;
    } else {
      ++cur;
    }
    filter(cur);
    if (half - 1 < t && t < end - half - 1) {
      write(0, t - half, true);
    } else if (t == end - 1) {
      for (int k = 0; k < Nt; ++k) write(k, end - Nt + k, false);
    }
  }
  return true;
}

}  // namespace cofil::avi_video
