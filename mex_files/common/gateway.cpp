// Input reading and checking shared by every gateway.
#include "gateway.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cofil::gateway {

void reject(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  mexErrMsgIdAndTxt(kBadInput, "%s", text);
  std::abort();  // not reached: the host ends the call
}

void require_inputs(int nrhs, int needed, const char* function_name) {
  if (nrhs < needed) reject("%s needs %d inputs, got %d.", function_name, needed, nrhs);
}

double scalar(const mxArray* a, const char* name) {
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsEmpty(a))
    reject("%s must be a real double scalar.", name);
  return mxGetPr(a)[0];
}

int rounded(const mxArray* a, const char* name) {
  const double v = scalar(a, name) + 0.5;
  if (!(v > -2147483648.0 && v < 2147483648.0))
    reject("%s must be a finite number within the integer range.", name);
  return static_cast<int>(v);
}

float narrowed(const mxArray* a, const char* name) { return static_cast<float>(scalar(a, name)); }

void require_at_least(int value, int minimum, const char* name) {
  if (value < minimum) reject("%s must be at least %d (got %d).", name, minimum, value);
}

void check_scan_inputs(int M, int N, int block_size, int step, int max_group_size,
                       int full_search_period, int radius) {
  require_at_least(block_size, 1, "block_size");
  require_at_least(step, 1, "step");
  require_at_least(max_group_size, 1, "max_group_size");
  require_at_least(full_search_period, 1, "full_search_period");
  require_at_least(radius, 0, "search_radius");
  check_block_geometry(M, N, block_size, radius);
}

void check_block_geometry(int M, int N, int block_size, int radius) {
  if (block_size > M || block_size > N)
    reject("block_size (%d) must not exceed the image size (%d x %d).", block_size, M, N);
  if (M - block_size + 1 < radius)
    reject("search_radius (%d) needs at least that many block rows; the image has %d.", radius,
           M - block_size + 1);
}

void check_group_fits_block(int max_group_size, int block_size) {
  const int largest = max_group_size < 64 ? max_group_size : 64;
  if (largest > block_size * block_size)
    reject("max_group_size (%d) must not exceed block_size squared (%d) for groups up to 64.",
           max_group_size, block_size * block_size);
}

void check_sparse_list_block_size(int block_size) {
  if (block_size > 15)
    reject("block_size must be at most 15 when prefilter_factor is not zero (got %d).", block_size);
}

ImageSize image_size(const mxArray* a, const char* name) {
  const size_t M = mxGetM(a), N = mxGetN(a);
  if (M > 0x7fffffff || N > 0x7fffffff || (M > 0 && N > 0x7fffffff / M))
    reject("%s is too large.", name);
  return {static_cast<int>(M), static_cast<int>(N)};
}

void require_three_planes(const mxArray* a, const char* name) {
  const mwSize* dims = mxGetDimensions(a);
  if (mxGetNumberOfDimensions(a) < 3 || dims[2] < 3)
    reject("%s must have three planes (M x N x 3).", name);
}

void require_full(const mxArray* a, const char* name) {
  if (mxIsSparse(a)) reject("%s must be a full (not sparse) double array.", name);
}

void require_doubles(const mxArray* a, size_t count, const char* name) {
  require_full(a, name);
  if (!mxIsDouble(a) || mxIsComplex(a) || mxGetNumberOfElements(a) < count)
    reject("%s must be a real double array of at least %zu elements.", name, count);
}

void require_real_float(const mxArray* a, const char* name) {
  require_full(a, name);
  if ((!mxIsSingle(a) && !mxIsDouble(a)) || mxIsComplex(a))
    reject("%s must be a real single or double array.", name);
}

void require_real_double(const mxArray* a, const char* name) {
  require_full(a, name);
  if (!mxIsDouble(a) || mxIsComplex(a)) reject("%s must be a real double array.", name);
}

void require_single(const mxArray* a, size_t count, const char* name) {
  if (!mxIsSingle(a) || mxIsComplex(a) || mxGetNumberOfElements(a) < count)
    reject("%s must be a real single array of at least %zu elements.", name, count);
}

void require_float_array(const mxArray* a, size_t count, const char* name) {
  require_full(a, name);
  if ((!mxIsSingle(a) && !mxIsDouble(a)) || mxIsComplex(a) || mxGetNumberOfElements(a) != count)
    reject("%s must be a real single or double array of %zu elements.", name, count);
}

SingleData::SingleData(const mxArray* a, size_t count) {
  if (mxIsSingle(a)) {
    data_ = static_cast<const float*>(mxGetData(a));
    return;
  }
  const double* src = mxGetPr(a);
  copy_.resize(count);
  for (size_t i = 0; i < count; ++i) copy_[i] = static_cast<float>(src[i]);
  data_ = copy_.data();
}

bool cells_empty(const mxArray* cells) { return mxGetM(cells) == 0 && mxGetN(cells) == 0; }

bool checked_group_cells(const mxArray* fwd, const mxArray* inv, int max_group_size) {
  const bool empty = cells_empty(fwd);
  if (!empty)
    require_group_cells(fwd, inv, max_group_size, "fwd_group_transforms", "inv_group_transforms");
  return empty;
}

void require_group_cells(const mxArray* fwd, const mxArray* inv, int max_group_size,
                         const char* fwd_name, const char* inv_name) {
  const mxArray* cells[2] = {fwd, inv};
  const char* names[2] = {fwd_name, inv_name};
  for (int side = 0; side < 2; ++side) {
    const mxArray* c = cells[side];
    if (!mxIsCell(c)) reject("%s must be a cell array of group transforms.", names[side]);
    for (int k = 1; k <= max_group_size && k <= 64; k *= 2) {
      const size_t index = static_cast<size_t>(k) - 1;
      const mxArray* e = index < mxGetNumberOfElements(c) ? mxGetCell(c, index) : nullptr;
      if (!e || !mxIsSingle(e) || mxIsComplex(e) || mxGetM(e) != static_cast<size_t>(k) ||
          mxGetN(e) != static_cast<size_t>(k))
        reject("%s{%d} must be a real single %d x %d matrix.", names[side], k, k, k);
    }
  }
}

GroupTables group_tables(const mxArray* fwd, const mxArray* inv, bool empty, int max_group_size) {
  GroupTables t{std::vector<const float*>(64, nullptr), std::vector<const float*>(64, nullptr)};
  if (empty) return t;
  for (int k = 1; k <= max_group_size && k <= 64; k *= 2)
    t.fwd[k - 1] = static_cast<const float*>(mxGetData(mxGetCell(fwd, k - 1)));
  for (int k = 1; k <= max_group_size && k <= 64; k *= 2)
    t.inv[k - 1] = static_cast<const float*>(mxGetData(mxGetCell(inv, k - 1)));
  return t;
}

namespace {
bool near(float sum, float constant) {
  return std::fabs(sum - constant) < 0.001f;  // false for a NaN sum
}
}  // namespace

bool bior15_fingerprint(const float* T, int block_size) {
  if (block_size != 8) return false;
  return near((T[2] + T[11]) + T[49], 0.20358169f);
}

bool bior15_2level_fingerprint(const float* T, int block_size) {
  if (block_size != 8) return false;
  return near((T[2] + T[11]) + T[49], 1.222225f);
}

bool dct_fingerprint(const float* T, int block_size) {
  if (block_size != 8) return false;
  return near((T[7] + T[40]) + T[16], 0.804652f);
}

mxArray* create_single(size_t M, size_t N, size_t planes) {
  const mwSize dims[3] = {static_cast<mwSize>(M), static_cast<mwSize>(N),
                          static_cast<mwSize>(planes)};
  return mxCreateNumericArray(planes == 1 ? 2 : 3, dims, mxSINGLE_CLASS, mxREAL);
}

float* single_data(mxArray* a) { return static_cast<float*>(mxGetData(a)); }

}  // namespace cofil::gateway
