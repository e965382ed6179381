// Scalar inputs of the block matcher and the group processor that the
// shared gateway layer does not read: truncated integers and the options
// structure, whose fields change nothing but are read all the same.
#pragma once

#include <mex.h>

namespace cofil::group_tools {

// The double truncated toward zero; refused unless finite and within int32.
int truncated(const mxArray* a, const char* name);
// truncated(), refused below `minimum`; the message quotes the value passed.
int truncated_at_least(const mxArray* a, int minimum, const char* name);
// A search radius: refused below 0 as passed (-0.4 too, though it truncates
// to 0), then truncated().
int truncated_radius(const mxArray* a, const char* name);

// The field of element 0 of a struct, or null (not a struct, no such field).
const mxArray* option_field(const mxArray* options, const char* field);

}  // namespace cofil::group_tools
