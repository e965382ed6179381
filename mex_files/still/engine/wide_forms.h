// Stage code compiled in two forms: for every x86-64 processor, and for those
// with AVX2, where the same operations run eight lanes to a register (no fused
// multiply-add, so the same bits). Functions marked COFIL_BODY are inlined into
// both forms; the AVX2 form is entered only where the processor has it.
#pragma once

#include "lane_isa.h"

#define COFIL_BODY inline __attribute__((always_inline))
#define COFIL_AVX2 __attribute__((target("avx2")))

namespace cofil {

// Eight floats as one value, for eight neighbouring outputs computed alike (one
// register with AVX2, two without).
typedef float Lanes8 __attribute__((vector_size(32)));

inline bool avx2_forms() { return lane_isa() != LaneIsa::kBaseline; }

}  // namespace cofil
