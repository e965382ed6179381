// The widest vector instructions the processor and the operating system both
// support, for kernels compiled in several forms. Every form performs the same
// single-precision operations lane by lane, so the choice changes speed only.
#ifndef COFIL_TRANSFORMS_LANE_ISA_H
#define COFIL_TRANSFORMS_LANE_ISA_H

namespace cofil {

enum class LaneIsa { kBaseline, kAvx2 };

// Read once from CPUID and XGETBV, then limited by cap_lane_isa.
LaneIsa lane_isa();

// Limits the forms lane_isa chooses from now on (tests run the baseline forms
// on processors that have wider ones); code that already chose keeps its form.
void cap_lane_isa(LaneIsa cap);

}  // namespace cofil

#endif  // COFIL_TRANSFORMS_LANE_ISA_H
