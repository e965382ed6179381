// Region operations of the block matcher, in the kernel set's conventions:
// byte row steps, arguments checked first, a kernel status code as result and
// nothing written on a refusal. Source and destination must not overlap.
#pragma once

#include <cstdint>

namespace cofil::group_tools {

// Width (floats per row) and height (rows) of a region, passed together.
struct RegionSize {
  std::int32_t width;
  std::int32_t height;
};

// dst row x, element y = src row y, element x, for x < width, y < height.
int transpose_region_f32(const float* src, int src_step, float* dst, int dst_step, RegionSize size);

// height rows of width floats from src to dst; the gaps between dst rows stay.
int copy_region_f32(const float* src, int src_step, float* dst, int dst_step, RegionSize size);

// n floats of dst set to +0.
int zero_f32(float* dst, int n);

// b[i] = b[i] - a[i] for i < n.
int sub_inplace_f32(const float* a, float* b, int n);

}  // namespace cofil::group_tools
