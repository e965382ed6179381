// Truncated scalars, flags and options fields.
#include "scalar_inputs.h"

#include <cmath>

#include "gateway.h"

namespace cofil::group_tools {

int truncated(const mxArray* a, const char* name) {
  const double v = std::trunc(gateway::scalar(a, name));
  if (!(v >= -2147483648.0 && v <= 2147483647.0))
    gateway::reject("%s must be a finite number within the integer range.", name);
  return static_cast<int>(v);
}

bool flag(const mxArray* a, const char* name) {
  if ((!mxIsLogical(a) && !mxIsNumeric(a)) || mxIsComplex(a) || mxIsSparse(a) ||
      mxGetNumberOfElements(a) != 1)
    gateway::reject("%s must be a logical or real numeric scalar; got a %d x %d %s array.", name,
                    static_cast<int>(mxGetM(a)), static_cast<int>(mxGetN(a)), mxGetClassName(a));
  const double v = mxGetScalar(a);
  if (std::isnan(v)) gateway::reject("%s must not be NaN.", name);
  return v != 0.0;
}

const mxArray* option_field(const mxArray* options, const char* field) {
  if (!mxIsStruct(options) || mxGetNumberOfElements(options) == 0) return nullptr;
  return mxGetField(options, 0, field);
}

}  // namespace cofil::group_tools
