// Input reading and checking shared by every gateway.
#include "gateway.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formatted.h"

namespace cofil::gateway {

// The message is whole, however long; it is kept in host memory, which the
// host releases however it ends the call.
void reject(const char* format, ...) {
  // The inner block ends the message string's life before the host is called: that call does not
  // return and may skip destructors, so by then only the mxMalloc copy is still held.
  char* text;
  {
    va_list args;
    va_start(args, format);
    const std::string message = vformatted(format, args);
    va_end(args);
    // One byte more than the length, so that the copy takes the terminating zero along.
    text = static_cast<char*>(mxMalloc(message.size() + 1));
    std::memcpy(text, message.c_str(), message.size() + 1);
  }
  // The finished text goes in as an argument of "%s", so a percent sign inside a quoted name or
  // value is not read as a conversion.
  mexErrMsgIdAndTxt(kBadInput, "%s", text);
  std::abort();  // not reached: the host ends the call
}

namespace {

std::string dims_text(const mxArray* a) {
  const mwSize* dims = mxGetDimensions(a);
  std::string text;
  for (mwSize k = 0; k < mxGetNumberOfDimensions(a); ++k) {
    if (k > 0) text += " x ";
    text += std::to_string(static_cast<unsigned long long>(dims[k]));
  }
  return text;
}

// True when M, N and M·N all fit an int. Dividing the limit by M tests the product without forming
// it, and M == 0 is let through first to avoid a division by zero. For M = 65536 the quotient is
// 32767, so N = 32768, whose product is 2^31, is refused.
bool fits_int(size_t M, size_t N) {
  return M <= 0x7fffffff && N <= 0x7fffffff && (M == 0 || N <= 0x7fffffff / M);
}

}  // namespace

// The shortest of 15 to 17 significant digits that reads back as the same
// double.
std::string quoted(double v) {
  // NaN equals nothing, itself included, so the read-back test below could never accept it; both
  // special values are spelled out first.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  char text[32];
  // 0.1 stops at 15 digits, while 1/3 needs 16. Seventeen digits identify every double, so the
  // text left when the loop runs out is exact too. The longest such text has 24 characters, which
  // the buffer holds.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  return text;
}

// Builds the "got" part of the messages, such as "sparse 3 x 4 double". It reads only the array's
// attributes and never its elements, so it can describe input of any class.
std::string described(const mxArray* a) {
  std::string text;
  if (mxIsEmpty(a)) text += "empty ";
  if (mxIsSparse(a)) text += "sparse ";
  if (mxIsComplex(a)) text += "complex ";
  return text + dims_text(a) + " " + mxGetClassName(a);
}

// The host names the module before the message, so the texts do not repeat it.
void require_input_count(int nrhs, int fewest, int most) {
  // An exact count gets its own wording, without "at least" or "at most".
  if (fewest == most) {
    if (nrhs < fewest) reject("needs %d inputs, got %d.", fewest, nrhs);
    if (nrhs > most) reject("takes %d inputs, got %d.", most, nrhs);
    return;
  }
  if (nrhs < fewest) reject("needs at least %d inputs, got %d.", fewest, nrhs);
  if (nrhs > most) reject("takes at most %d inputs, got %d.", most, nrhs);
}

void require_output_count(int nlhs, int most) {
  if (nlhs <= most) return;
  // Zero and one allowed outputs have their own sentences. Only the first has to choose between
  // "was" and "were", since exceeding one output takes at least two.
  if (most == 0) reject("returns no outputs; %d %s requested.", nlhs, nlhs == 1 ? "was" : "were");
  if (most == 1) reject("returns one output; %d were requested.", nlhs);
  reject("returns at most %d outputs; %d were requested.", most, nlhs);
}

// Sparse input is refused because such an array stores only its nonzeros, so the first stored
// value need not be the element. NaN and Inf pass here; callers that cannot use them test for
// them.
double scalar(const mxArray* a, const char* name) {
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a) || mxGetNumberOfElements(a) != 1)
    reject("%s must be a real double scalar (got %s).", name, described(a).c_str());
  return mxGetPr(a)[0];
}

// Adds a half and lets the cast drop the fraction: 2.4 becomes 2.9 and gives 2, 2.5 gives 3.
int rounded(const mxArray* a, const char* name) {
  const double x = scalar(a, name);
  if (std::isnan(x)) reject("%s must be a finite number (got NaN).", name);
  const double v = x + 0.5;
  // The range is tested before the cast, because converting a double that does not fit an int is
  // undefined. Both infinities fail here as well.
  if (!(v > -2147483648.0 && v < 2147483648.0))
    reject("%s must be a finite number within the integer range (got %s).", name,
           quoted(x).c_str());
  return static_cast<int>(v);
}

// The minimum applies to the rounded value, but the message quotes the caller's own: with a
// minimum of 1, 0.5 rounds to 1 and passes, while 0.4 rounds to 0 and is reported as 0.4.
int rounded_at_least(const mxArray* a, int minimum, const char* name) {
  const int v = rounded(a, name);
  if (v < minimum)
    reject("%s must be at least %d (got %s).", name, minimum, quoted(mxGetPr(a)[0]).c_str());
  return v;
}

double nonnegative_scalar(const mxArray* a, const char* name) {
  const double x = scalar(a, name);
  // Written as a negated comparison so that NaN is refused too; x < 0.0 would let it through.
  // Positive infinity passes.
  if (!(x >= 0.0)) reject("%s must be at least 0 (got %s).", name, quoted(x).c_str());
  return x;
}

int radius(const mxArray* a, const char* name) {
  // The sign is tested before rounding, since -0.3 would become 0.2 and then pass as 0. An
  // infinite radius gets past this test and is refused by rounded.
  nonnegative_scalar(a, name);
  return rounded(a, name);
}

float narrowed(const mxArray* a, const char* name) { return static_cast<float>(scalar(a, name)); }

// The test runs on the double: a tiny negative value such as -1e-60 would narrow to a negative
// zero and no longer look negative.
float narrowed_nonnegative(const mxArray* a, const char* name) {
  return static_cast<float>(nonnegative_scalar(a, name));
}

namespace {
// Zero, a negative value, NaN, Inf, or a square that underflows or overflows
// in single precision would turn the Wiener gains into NaN or zeros.
bool usable_sigma(float s) {
  // 1e-30 is a valid single, but its square underflows to 0; 1e20 squares to Inf. A negative value
  // has a usable square, so the sign needs its own test.
  const float s2 = s * s;
  return s > 0.0f && std::isfinite(s2) && s2 > 0.0f;
}
}  // namespace

// Checked after narrowing, as a positive double can become 0 in single precision. The message
// still quotes the double that was passed.
float narrowed_noise_sigma(const mxArray* a, const char* name) {
  const float s = narrowed(a, name);
  if (!usable_sigma(s))
    reject(
        "%s must be above 0, with a square that is finite and above 0 in single precision "
        "(got %s).",
        name, quoted(mxGetPr(a)[0]).c_str());
  return s;
}

void require_noise_sigmas(const mxArray* a, size_t count, const char* name) {
  // Class and count come first, so the loop reads exactly count singles. Reported positions start
  // at 1, as in the host's indexing.
  require_single_elements(a, count, name);
  const float* s = static_cast<const float*>(mxGetData(a));
  for (size_t k = 0; k < count; ++k)
    if (!usable_sigma(s[k]))
      reject(
          "%s(%zu) must be above 0, with a square that is finite and above 0 in single "
          "precision (got %s).",
          name, k + 1, quoted(s[k]).c_str());
}

bool flag(const mxArray* a, const char* name) {
  if (!(mxIsLogical(a) || mxIsNumeric(a)) || mxIsComplex(a) || mxIsSparse(a) ||
      mxGetNumberOfElements(a) != 1)
    reject("%s must be a logical or real numeric scalar (got %s).", name, described(a).c_str());
  // Every nonzero value counts as true, including 0.3 and NaN.
  return mxGetScalar(a) != 0.0;
}

void check_block_geometry(int M, int N, int block_size, int radius) {
  if (block_size > M || block_size > N)
    reject("block_size (%d) must not exceed the image size (%d x %d).", block_size, M, N);
  // A block's top row can take M - block_size + 1 positions, for example 9 for M = 16 and blocks
  // of 8. The test above has already ensured that there is at least one.
  if (M - block_size + 1 < radius)
    reject("search_radius (%d) needs at least that many block rows; the image has %d.", radius,
           M - block_size + 1);
}

void check_group_fits_block(int max_group_size, int block_size) {
  // Limits above 64 are judged as 64: a limit of 128 passes with 8 x 8 blocks, which have 64
  // coefficients, but a limit of 32 fails with 4 x 4 blocks, which have 16.
  const int largest = max_group_size < 64 ? max_group_size : 64;
  if (largest > block_size * block_size)
    reject("max_group_size (%d) must not exceed block_size squared (%d); above 64 it counts as 64.",
           max_group_size, block_size * block_size);
}

void check_sparse_list_block_size(int block_size) {
  // The sparse lists keep their count in one byte. A block size of 15 gives at most 225 entries;
  // 16 could give 256, which would wrap to 0.
  if (block_size > 15)
    reject("block_size must be at most 15 when prefilter_factor is not zero (got %d).", block_size);
}

ImageSize image_size(const mxArray* a, const char* name) {
  // For an array of more than two dimensions, mxGetN is the product of all dimensions after the
  // first, so N then covers every plane. plane_size rules that out before it calls this.
  const size_t M = mxGetM(a), N = mxGetN(a);
  if (!fits_int(M, N)) reject("%s is too large.", name);
  return {static_cast<int>(M), static_cast<int>(N)};
}

ImageSize plane_size(const mxArray* a, const char* name) {
  if (mxGetNumberOfDimensions(a) != 2)
    reject("%s must be a 2-D M x N image (got %s).", name, described(a).c_str());
  return image_size(a, name);
}

ImageSize planes_size(const mxArray* a, int planes, const char* name) {
  const mwSize* dims = mxGetDimensions(a);
  // The dimension count is tested first, so dims[2] is read only when it exists.
  if (mxGetNumberOfDimensions(a) != 3 || dims[2] != static_cast<mwSize>(planes))
    reject("%s must be an M x N x %d image (got %s).", name, planes, described(a).c_str());
  if (!fits_int(dims[0], dims[1])) reject("%s is too large.", name);
  return {static_cast<int>(dims[0]), static_cast<int>(dims[1])};
}

void require_same_size(const mxArray* a, const mxArray* like, const char* name,
                       const char* like_name) {
  const mwSize count = mxGetNumberOfDimensions(like);
  bool same = mxGetNumberOfDimensions(a) == count;
  // The loop runs only if both arrays have the same number of dimensions, which keeps the index
  // inside both lists, and it stops at the first difference.
  for (mwSize k = 0; same && k < count; ++k)
    same = mxGetDimensions(a)[k] == mxGetDimensions(like)[k];
  if (!same)
    reject("%s must have the size of %s (%s); got %s.", name, like_name, dims_text(like).c_str(),
           described(a).c_str());
}

void require_full(const mxArray* a, const char* name, const char* classes) {
  // A sparse double array also passes mxIsDouble, so a class test alone would admit it. The
  // classes argument only words the message.
  if (mxIsSparse(a))
    reject("%s must be a full (not sparse) %s array (got %s).", name, classes,
           described(a).c_str());
}

void require_double_elements(const mxArray* a, size_t count, const char* name) {
  require_full(a, name, "double");
  if (!mxIsDouble(a) || mxIsComplex(a) || mxGetNumberOfElements(a) != count)
    reject("%s must be a real double array of %zu elements (got %s).", name, count,
           described(a).c_str());
}

void require_real_float(const mxArray* a, const char* name) {
  require_full(a, name, "single or double");
  if ((!mxIsSingle(a) && !mxIsDouble(a)) || mxIsComplex(a))
    reject("%s must be a real single or double array (got %s).", name, described(a).c_str());
}

void require_real_double(const mxArray* a, const char* name) {
  require_full(a, name, "double");
  if (!mxIsDouble(a) || mxIsComplex(a))
    reject("%s must be a real double array (got %s).", name, described(a).c_str());
}

void require_single_elements(const mxArray* a, size_t count, const char* name) {
  if (!mxIsSingle(a) || mxIsComplex(a) || mxGetNumberOfElements(a) != count)
    reject("%s must be a real single array of %zu elements (got %s).", name, count,
           described(a).c_str());
}

void require_real_single(const mxArray* a, const char* name) {
  if (!mxIsSingle(a) || mxIsComplex(a))
    reject("%s must be a real single array (got %s).", name, described(a).c_str());
}

void require_float_array(const mxArray* a, size_t count, const char* name) {
  require_full(a, name, "single or double");
  if ((!mxIsSingle(a) && !mxIsDouble(a)) || mxIsComplex(a) || mxGetNumberOfElements(a) != count)
    reject("%s must be a real single or double array of %zu elements (got %s).", name, count,
           described(a).c_str());
}

namespace {
// Expects a full, real array whose class has been checked: whatever is not single is read as
// double.
double element(const mxArray* a, size_t k) {
  return mxIsSingle(a) ? static_cast<const float*>(mxGetData(a))[k] : mxGetPr(a)[k];
}
}  // namespace

void require_finite_elements(const mxArray* a, const char* name) {
  const size_t count = mxGetNumberOfElements(a);
  for (size_t k = 0; k < count; ++k) {
    const double v = element(a, k);
    if (!std::isfinite(v))
      reject("%s(%zu) must be finite (got %s).", name, k + 1, quoted(v).c_str());
  }
}

void require_nonnegative_elements(const mxArray* a, const char* name) {
  const size_t count = mxGetNumberOfElements(a);
  for (size_t k = 0; k < count; ++k) {
    const double v = element(a, k);
    // NaN fails this comparison and is refused; positive infinity passes.
    if (!(v >= 0.0)) reject("%s(%zu) must be at least 0 (got %s).", name, k + 1, quoted(v).c_str());
  }
}

void require_finite_cell_element(const mxArray* e, const char* cell_name, int k) {
  // The cell goes into the name, so a bad value is reported as, say, fwd_group_transforms{4}(3).
  const std::string name = std::string(cell_name) + "{" + std::to_string(k) + "}";
  require_finite_elements(e, name.c_str());
}

void require_block_transform(const mxArray* a, size_t count, const char* name) {
  // The class must be settled before the elements are read, so this order matters.
  require_single_elements(a, count, name);
  require_finite_elements(a, name);
}

void require_usable_window(const mxArray* a, const char* name) {
  require_finite_elements(a, name);
  const size_t count = mxGetNumberOfElements(a);
  bool nonzero = false, zeros = true;
  for (size_t k = 0; k < count; ++k) {
    const double v = element(a, k);
    // A value can be finite as a double and still fail here, since 1e300 exceeds the single range.
    // At the other end 1e-60 rounds to 0 and does not count as nonzero; zeros remembers whether
    // the doubles themselves were all 0, only to choose the wording.
    const float s = static_cast<float>(v);
    if (!std::isfinite(s))
      reject("%s(%zu) must be finite in single precision (got %s).", name, k + 1,
             quoted(v).c_str());
    nonzero = nonzero || s != 0.0f;
    zeros = zeros && v == 0.0;
  }
  if (nonzero) return;
  reject(
      "%s must hold an element that is not 0 in single precision (got %s): every pixel would "
      "be 0/0.",
      name, zeros ? "all zeros" : "only values that round to 0 in single");
}

// Single input is borrowed without a copy, so the array must outlive this object. Double input is
// narrowed into copy_, and data_ then points into that vector. The count is used only for doubles
// and must not exceed the array's elements.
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

// Only 0 x 0 counts as empty; a 1 x 0 cell array does not, and goes on to be checked.
bool cells_empty(const mxArray* cells) { return mxGetM(cells) == 0 && mxGetN(cells) == 0; }

// The forward argument alone decides: when it is 0 x 0, the inverse one is not looked at. The
// result is true when no tables were given, the sense of the empty argument of group_tables.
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
    if (!mxIsCell(c))
      reject("%s must be a cell array of group transforms (got %s).", names[side],
             described(c).c_str());
    // Group sizes are powers of two, and the matrix for size k sits in cell k. A limit of 20
    // checks cells 1, 2, 4, 8 and 16; what the cells between them hold is ignored.
    for (int k = 1; k <= max_group_size && k <= 64; k *= 2) {
      const size_t index = static_cast<size_t>(k) - 1;
      const size_t held = mxGetNumberOfElements(c);
      if (held == 0)
        reject("%s{%d} must be a real single %d x %d matrix; the cell is empty (%s).", names[side],
               k, k, k, dims_text(c).c_str());
      if (index >= held)
        reject("%s{%d} must be a real single %d x %d matrix; the cell holds only %zu.", names[side],
               k, k, k, held);
      const mxArray* e = mxGetCell(c, index);
      // A cell that was never filled comes back as a null pointer, so that test must stay first,
      // ahead of the calls that inspect the element.
      if (!e || !mxIsSingle(e) || mxIsComplex(e) || mxGetNumberOfDimensions(e) != 2 ||
          mxGetM(e) != static_cast<size_t>(k) || mxGetN(e) != static_cast<size_t>(k))
        reject("%s{%d} must be a real single %d x %d matrix (got %s).", names[side], k, k, k,
               e ? described(e).c_str() : "an empty element");
      require_finite_cell_element(e, names[side], k);
    }
  }
}

// Entry k - 1 holds the k x k matrix, so size 8 is at index 7; sizes without a table stay null.
// The pointers borrow the cells' data and are valid only while the cell arrays live. Nothing is
// checked here, so the cells must have passed require_group_cells with the same limit.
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
  // The size test also guards the reads: an 8 x 8 table has 64 elements, so index 49 is inside it.
  if (block_size != 8) return false;
  return near((T[2] + T[11]) + T[49], 0.20358169f);
}

bool bior15_2level_fingerprint(const float* T, int block_size) {
  if (block_size != 8) return false;
  // Sums the same three elements as bior15_fingerprint. The two constants lie more than 1 apart
  // and the tolerance is 0.001, so no table matches both.
  return near((T[2] + T[11]) + T[49], 1.222225f);
}

bool dct_fingerprint(const float* T, int block_size) {
  if (block_size != 8) return false;
  return near((T[7] + T[40]) + T[16], 0.804652f);
}

mxArray* create_single(size_t M, size_t N, size_t planes) {
  const mwSize dims[3] = {static_cast<mwSize>(M), static_cast<mwSize>(N),
                          static_cast<mwSize>(planes)};
  // With one plane the array is created with two dimensions and the third entry is ignored. The
  // host fills the new array with zeros.
  return mxCreateNumericArray(planes == 1 ? 2 : 3, dims, mxSINGLE_CLASS, mxREAL);
}

float* single_data(mxArray* a) { return static_cast<float*>(mxGetData(a)); }

}  // namespace cofil::gateway
