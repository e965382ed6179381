// Input checks and core calls shared by the patch-filter gateways. Every failure ends the call
// through the host's error call, raised outside any try block so that it unwinds through nothing
// of ours.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "gateway.h"
#include "mex.h"
#include "thread_runner.hpp"

namespace cofil {

inline void reject_input(const char* message) { gateway::reject("%s", message); }

// One output, also when none is requested: the host then keeps it as ans.
inline void require_one_output(int nlhs) {
  if (nlhs > 1) reject_input("One output required");
}

// The core reads inputs as plain arrays of samples, which complex and sparse arrays are not.
inline void require_plain(const mxArray* input, const char* name) {
  if (mxIsComplex(input) || mxIsSparse(input))
    gateway::reject("%s must be a real, non-sparse array (got %s)", name,
                    gateway::described(input).c_str());
}

// The value of a scalar input: exactly one element.
template <class Sample>
Sample scalar_value(const mxArray* input, const char* name) {
  if (mxGetNumberOfElements(input) != 1)
    gateway::reject("%s must be a scalar (got %s)", name, gateway::described(input).c_str());
  return static_cast<const Sample*>(mxGetData(input))[0];
}

// The value truncated toward zero, required to be finite and from `min` to 2^31 - 1.
template <class Sample>
int truncated_scalar(const mxArray* input, const char* name, int min) {
  const double value = scalar_value<Sample>(input, name);
  const double whole = std::trunc(value);
  const std::string passed = gateway::quoted(value);
  if (std::isnan(value) || std::isinf(value))
    gateway::reject("%s must be finite (got %s)", name, passed.c_str());
  if (whole > 2147483647.0)
    gateway::reject("%s must be at most 2147483647, the int range (got %s)", name, passed.c_str());
  if (whole < min)
    gateway::reject("%s must be %d or more, its integer part being used (got %s)", name, min,
                    passed.c_str());
  return static_cast<int>(whole);
}

// Runs a core call, then reports what went wrong: a work buffer that could not be had, or a
// thread that could not be started (the threads that did start have been joined by then).
template <class Call>
void run_core(Call&& call) {
  ThreadRunStatus status;
  gateway::guarded([&] { status = call(); });
  if (status.error != 0)
    mexErrMsgIdAndTxt("cofil:threadStart", "could not start worker thread %d: %s",
                      status.started + 1, std::strerror(status.error));
}

}  // namespace cofil
