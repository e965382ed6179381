// Truncated scalars and options fields.
#include "scalar_inputs.h"

#include <cmath>

#include "gateway.h"

namespace cofil::group_tools {

int truncated(const mxArray* a, const char* name) {
  const double x = gateway::scalar(a, name), v = std::trunc(x);
  // Written as a negated test so that NaN, for which both comparisons are false, is refused along
  // with the infinities. 2147483647.9 passes, since it is already cut to 2147483647.
  if (!(v >= -2147483648.0 && v <= 2147483647.0))
    gateway::reject("%s must be a finite number within the integer range (got %s).", name,
                    gateway::quoted(x).c_str());
  return static_cast<int>(v);
}

int truncated_at_least(const mxArray* a, int minimum, const char* name) {
  const int v = truncated(a, name);
  // Compared after truncation: with a minimum of 1, 0.9 becomes 0 and is refused.
  if (v < minimum)
    gateway::reject("%s must be at least %d (got %s).", name, minimum,
                    gateway::quoted(mxGetPr(a)[0]).c_str());
  return v;
}

int truncated_radius(const mxArray* a, const char* name) {
  gateway::nonnegative_scalar(a, name);
  return truncated(a, name);
}

const mxArray* option_field(const mxArray* options, const char* field) {
  // An empty struct array has no element 0 to read, so it answers like a missing field.
  if (!mxIsStruct(options) || mxGetNumberOfElements(options) == 0) return nullptr;
  return mxGetField(options, 0, field);
}

}  // namespace cofil::group_tools
