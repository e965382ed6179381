// mexCallMATLABWithTrap around the caller's group function, and the check that
// its name names one.
#include "host_callback.h"

namespace cofil::group_tools {
namespace {

mxArray* single_stack(int n, int k) {
  const mwSize dims[3] = {static_cast<mwSize>(n), static_cast<mwSize>(n), static_cast<mwSize>(k)};
  return mxCreateNumericArray(3, dims, mxSINGLE_CLASS, mxREAL);
}

// MATLAB returns an MException object; Octave a struct with the same field.
void warn_with_message(mxArray* exception) {
  mxArray* copy = mxIsStruct(exception) ? nullptr : mxGetProperty(exception, 0, "message");
  const mxArray* message = copy ? copy : mxGetField(exception, 0, "message");
  char* text = message ? mxArrayToString(message) : nullptr;
  mexWarnMsgIdAndTxt("cofil:callbackFailed", "%s", text ? text : "the group function failed");
  if (text) mxFree(text);
  if (copy) mxDestroyArray(copy);
}

bool usable_stack(const mxArray* a, size_t elements) {
  return a && mxIsSingle(a) && !mxIsComplex(a) && mxGetNumberOfElements(a) >= elements;
}

// exist(name) or exist(name, type) as the host answers it.
double exist_code(const char* name, const char* type) {
  mxArray* args[2] = {mxCreateString(name), type ? mxCreateString(type) : nullptr};
  mxArray* result = nullptr;
  mexCallMATLAB(1, &result, type ? 2 : 1, args, "exist");
  const double code = mxIsNumeric(result) && !mxIsEmpty(result) ? mxGetScalar(result) : 0.0;
  mxDestroyArray(result);
  for (mxArray* a : args)
    if (a) mxDestroyArray(a);
  return code;
}

}  // namespace

bool names_function(const char* name) {
  const double code = exist_code(name, nullptr);
  if (code == 2 || code == 3 || code == 5 || code == 6 || code == 8 || code == 103) return true;
  if (code != 1) return false;
  // A variable of that name hides the function from exist(name) alone.
  const double file = exist_code(name, "file");
  return file == 2 || file == 3 || file == 6 || exist_code(name, "builtin") == 5;
}

void HostCallback::prepare(int n, int k, float** first, float** second) {
  release();
  elements_ = static_cast<size_t>(n) * n * k;
  in_[0] = single_stack(n, k);
  in_[1] = single_stack(n, k);
  *first = static_cast<float*>(mxGetData(in_[0]));
  *second = static_cast<float*>(mxGetData(in_[1]));
}

bool HostCallback::call(const float* results[3], float* scalar) {
  mxArray* exception = mexCallMATLABWithTrap(4, out_, 2, in_, name_);
  if (exception) {
    warn_with_message(exception);
    mxDestroyArray(exception);
    return false;
  }
  // The results are read in place; ones too small to read are refused like
  // a failed call, so the group adds nothing.
  const bool usable = usable_stack(out_[0], elements_) && usable_stack(out_[1], elements_) &&
                      usable_stack(out_[2], elements_) && out_[3] &&
                      (mxIsNumeric(out_[3]) || mxIsLogical(out_[3])) && !mxIsEmpty(out_[3]);
  if (!usable) {
    mexWarnMsgIdAndTxt("cofil:badCallbackResult",
                       "%s must return three real single arrays of at least %zu elements and a "
                       "numeric scalar; the group is skipped",
                       name_, elements_);
    return false;
  }
  for (int r = 0; r < 3; ++r) results[r] = static_cast<const float*>(mxGetData(out_[r]));
  *scalar = static_cast<float>(mxGetScalar(out_[3]));
  return true;
}

void HostCallback::release() {
  for (mxArray*& a : in_) {
    if (a) mxDestroyArray(a);
    a = nullptr;
  }
  for (mxArray*& a : out_) {
    if (a) mxDestroyArray(a);
    a = nullptr;
  }
}

}  // namespace cofil::group_tools
