// The opponent colour space the video-file stages filter in: one byte triple (blue, green,
// red) to three int16 samples on arrival, and the filtered, 1/255-scaled estimates back to
// bytes, either by scaling and limiting or through the caller's 65,536-entry table.
#pragma once

#include <cstdint>

namespace cofil::avi_video {

inline constexpr float kOppSum = 0x1.279a74p-1f;         // 0.57735026, 1/sqrt(3)
inline constexpr float kOppDiff = 0x1.6a09e6p-1f;        // 0.70710677, 1/sqrt(2)
inline constexpr double kOppSecond = 0.408248290463863;  // 1/sqrt(6)
inline constexpr float kOppBackC = 0x1.a20bd8p-2f;       // 0.4082483
inline constexpr float kOppBackD = 0x1.a20bd8p-1f;       // 0.8164966
inline constexpr float kByteScale = 0x1.010102p-8f;      // 1/255, the filters' sample scale
static_assert(kOppSum == 0.57735026f && kOppDiff == 0.70710677f && kOppBackC == 0.4082483f &&
                  kOppBackD == 0.8164966f && kByteScale == 0.003921569f,
              "opponent colour constants: each hex literal must equal its decimal value");

// Bytes (p0, p1, p2) = (blue, green, red) to (c0, c1, c2); each rounded by adding 0.5 and
// truncating toward zero, the third in double precision.
inline void opponent_transform(const uint8_t* p, int16_t* c) {
  const int p0 = p[0], p1 = p[1], p2 = p[2];
  c[0] = static_cast<int16_t>(static_cast<int>(static_cast<float>(p0 + p1 + p2) * kOppSum + 0.5f));
  c[1] = static_cast<int16_t>(static_cast<int>(static_cast<float>(p0 - p2) * kOppDiff + 0.5f));
  c[2] = static_cast<int16_t>(
      static_cast<int>(static_cast<double>(p0 - 2 * p1 + p2) * kOppSecond + 0.5));
}

// The three blue/green/red samples of the estimates y (already divided by their weights).
inline void opponent_inverse(const float y[3], float s[3]) {
  const float b = y[0] * kOppSum, a = y[1] * kOppDiff, c = y[2] * kOppBackC, d = y[2] * kOppBackD;
  s[0] = (b + a) + c;
  s[1] = b - d;
  s[2] = (b - a) + c;
}

// Truncation toward zero, then limited to 0 .. 255. Values beyond the int range (and NaN, from
// a pixel no block covered) are limited first, so the conversion is always defined.
inline uint8_t limited_byte(float s) {
  const float v = s * 255.0f + 0.5f;
  if (v >= 256.0f) return 255;
  if (!(v > -1.0f)) return 0;
  const int i = static_cast<int>(v);
  return static_cast<uint8_t>(i < 0 ? 0 : i);
}

// Index s * 65536 + 0.5 truncated; beyond the table 255 above and 0 below, else the low
// byte of the table's element.
inline uint8_t table_byte(float s, const int32_t* table) {
  const float v = s * 65536.0f + 0.5f;
  if (v >= 65536.0f) return 255;
  if (!(v > -1.0f)) return 0;
  return static_cast<uint8_t>(static_cast<uint32_t>(table[static_cast<int>(v)]) & 0xFFu);
}

}  // namespace cofil::avi_video
