// Packed block positions of the temporal matchers. A window's centre travels with every
// candidate it gathered, so the next frame can extrapolate the motion from it.
#pragma once

#include <cstdint>

namespace cofil::video {

// A block position, or a window's centre: `fast` is the coordinate that varies fastest in
// the frame's storage. A predicted centre may lie outside the frame, as far as twice the
// largest frame extent (2^31 - 1 block positions), so the coordinates have 64 bits.
struct BlockPoint {
  int64_t fast;
  int64_t slow;
};

// slow·65536 + fast in wrapping 32-bit arithmetic; centres may lie outside the frame.
inline uint32_t position_code(int64_t fast, int64_t slow) {
  return static_cast<uint32_t>(slow) * 65536u + static_cast<uint32_t>(fast);
}

inline BlockPoint decoded_position(uint32_t code) {
  return {static_cast<int64_t>(code & 0xFFFFu), static_cast<int64_t>(code >> 16)};
}

// The best match p1 moved once more by the step from the centre p0 that found it. With p1
// in the frame and p0 decoded (0 ... 65535 each) the result is exact; its code is the one
// the same sum in wrapping 32-bit arithmetic packs.
inline BlockPoint predicted_centre(BlockPoint p1, BlockPoint p0) {
  return {2 * p1.fast - p0.fast, 2 * p1.slow - p0.slow};
}

}  // namespace cofil::video
