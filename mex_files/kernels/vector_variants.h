// Internal: the two vector operations whose order of work is fixed by the
// alignment of their operands (the grouping of div_f32, the partial sums of
// dot_f32), with their portable and SSE4.1 forms.
#pragma once

#include "strided_access.h"

namespace cofil::kernels::detail {

// Elements of the leading run of dot_f32 that go into the first partial sum
// one by one: those before b (or a, when only b is not 4-byte aligned)
// reaches a 16-byte boundary; all n when it never does.
int dot_head_count(Bytes a, Bytes b, int n);

float dot_portable(Bytes a, Bytes b, int n);
float dot_sse41(Bytes a, Bytes b, int n);

// The sizes of the successive element groups of div_f32.
struct DivGroups {
  int head_single;  // 0 or 1
  int head_pair;    // 0 or 2
  int eights;       // groups of eight
  int fours;        // groups of four (at most one after groups of eight)
  int tail_pair;    // 0 or 2
  int tail_single;  // 0 or 1
};
DivGroups div_groups(Bytes a, Bytes b, Bytes dst, int n);

// One group of div_f32, element by element: refined quotients when no
// divisor of the group is zero, else the quotients of a zero group. True when
// some divisor was zero.
bool div_group_portable(Bytes a, Bytes b, MutableBytes dst, int size);

// dst = b / a; true when some divisor was zero.
bool div_portable(Bytes a, Bytes b, MutableBytes dst, int n);
bool div_sse41(Bytes a, Bytes b, MutableBytes dst, int n);

}  // namespace cofil::kernels::detail
