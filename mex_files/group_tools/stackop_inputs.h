// The inputs of stackop, read by position and checked before any work, so
// that no group can read or write outside the arrays it is given.
#pragma once

#include <mex.h>

#include <vector>

#include "group_processor.h"

namespace cofil::group_tools {

struct StackopCall {
  ProcessorInputs core;
  std::vector<mwSize> image_dims;  // as image_size gives them, 2 or 3
  char* callback_name = nullptr;   // host string (mxFree)
};

StackopCall read_stackop_inputs(int nlhs, int nrhs, const mxArray* prhs[]);

}  // namespace cofil::group_tools
