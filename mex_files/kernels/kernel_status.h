// Status codes returned by every operation of the kernel set: 0 for success,
// negative for a refused argument, positive for a warning.
#pragma once

namespace cofil::kernels {

constexpr int KS_OK = 0;
constexpr int KS_NULL_POINTER = -8;
constexpr int KS_BAD_SIZE = -6;
constexpr int KS_BAD_STRIDE = -182;
constexpr int KS_BAD_COUNT = -203;
constexpr int KS_SIZE_MISMATCH = -204;
constexpr int KS_DIVIDED_BY_ZERO = 6;
constexpr int KS_UNKNOWN_VENDOR = 20;
constexpr int KS_NOT_SUPPORTED = 36;
constexpr int KS_CACHE_UNKNOWN = 37;

}  // namespace cofil::kernels
