// Scalar inputs of the block matcher and the group processor that the
// shared gateway layer does not read: truncated integers, flags and the
// options structure.
#pragma once

#include <mex.h>

namespace cofil::group_tools {

// The double truncated toward zero; refused unless finite and within int32.
int truncated(const mxArray* a, const char* name);

// A logical or real numeric scalar; non-zero means true. NaN is refused, as
// the host refuses to make a logical of it.
bool flag(const mxArray* a, const char* name);

// The field of element 0 of a struct, or null (not a struct, no such field).
const mxArray* option_field(const mxArray* options, const char* field);

}  // namespace cofil::group_tools
