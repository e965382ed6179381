// The group processor's call-out to a MATLAB function named by the caller:
// two single n x n x k stacks in, four results out, with an error in the
// function turned into a warning so that the next group goes on.
#pragma once

#include <mex.h>

#include "group_methods.h"

namespace cofil::group_tools {

// True when the host can call `name` as a function: a function file (.m, MEX
// or P-code), a built-in, a class, or under Octave a command-line function.
// A name that is none of these would fail in every group.
bool names_function(const char* name);

class HostCallback final : public GroupCallback {
 public:
  explicit HostCallback(const char* function_name) : name_(function_name) {}
  ~HostCallback() override { release(); }
  HostCallback(const HostCallback&) = delete;
  HostCallback& operator=(const HostCallback&) = delete;

  void prepare(int n, int k, float** first, float** second) override;
  bool call(const float* results[3], float* scalar) override;
  void release() override;

 private:
  const char* name_;
  mxArray* in_[2] = {nullptr, nullptr};
  mxArray* out_[4] = {nullptr, nullptr, nullptr, nullptr};
  size_t elements_ = 0;
};

}  // namespace cofil::group_tools
