// The widest vector instructions the processor and the operating system both
// support, for kernels compiled in several forms. Every form performs the same
// single-precision operations lane by lane, so the choice changes speed only.
#ifndef COFIL_TRANSFORMS_LANE_ISA_H
#define COFIL_TRANSFORMS_LANE_ISA_H

namespace cofil {

enum class LaneIsa { kBaseline, kAvx2, kAvx512 };

// Read once from CPUID and XGETBV.
LaneIsa lane_isa();

}  // namespace cofil

#endif  // COFIL_TRANSFORMS_LANE_ISA_H
