// What every gateway shares: positional inputs rounded (x + 0.5, truncated) or
// narrowed to single, checks that stop a bad call before any work with a message
// naming the input and quoting what the caller passed, single-precision views
// of image inputs, the group-transform tables, the transform fingerprints and
// the guard that keeps C++ exceptions inside mexFunction.
#pragma once

#include <mex.h>

#include <cstddef>
#include <string>
#include <vector>

namespace cofil::gateway {

constexpr const char* kBadInput = "cofil:badInput";

// Reports a bad call through the host; does not return.
[[noreturn]] void reject(const char* format, ...);

// What the caller passed, for messages: "40 x 40 x 3 single", "empty 1 x 0
// cell", "sparse 8 x 8 double".
std::string described(const mxArray* a);
// A number as the caller wrote it: -3 stays -3, 2.5 stays 2.5, NaN and Inf by
// name; never rounded to the integer it is read as.
std::string quoted(double v);

// From `fewest` to `most` inputs (trailing optional inputs between the two).
void require_input_count(int nrhs, int fewest, int most);
// At most `most` outputs; 0 (the host's ans) is always allowed.
void require_output_count(int nlhs, int most);

// A real double scalar (exactly one element); its value.
double scalar(const mxArray* a, const char* name);
// (int)(x + 0.5), refused when it does not fit an int.
int rounded(const mxArray* a, const char* name);
// rounded(), refused below `minimum`; the message quotes the value passed.
int rounded_at_least(const mxArray* a, int minimum, const char* name);
// A real double scalar of 0 or more (NaN refused); the message quotes it.
double nonnegative_scalar(const mxArray* a, const char* name);
// A search or prediction radius: refused below 0 as passed (-0.4 too, though it
// rounds to 0), then rounded().
int radius(const mxArray* a, const char* name);
// The double narrowed to single.
float narrowed(const mxArray* a, const char* name);
// A first stage's noise level or threshold factor, narrowed: refused when NaN
// or below 0 (either leaves every coefficient above its threshold, so the noise
// unfiltered); 0 means no noise, or no threshold.
float narrowed_nonnegative(const mxArray* a, const char* name);
// A noise standard deviation that a Wiener gain divides by the square of:
// narrowed, refused unless finite and above 0 with a square above 0 in single.
float narrowed_noise_sigma(const mxArray* a, const char* name);
// The same for every element of a per-coefficient table of `count` singles.
void require_noise_sigmas(const mxArray* a, size_t count, const char* name);
// A logical or real numeric scalar; non-zero (NaN included) is true.
bool flag(const mxArray* a, const char* name);

// Rows and the product of the remaining dimensions, as the host counts them.
struct ImageSize {
  int M;
  int N;
};
ImageSize image_size(const mxArray* a, const char* name);
// An image of exactly two dimensions, M x N.
ImageSize plane_size(const mxArray* a, const char* name);
// An image of exactly M x N x planes (planes > 1).
ImageSize planes_size(const mxArray* a, int planes, const char* name);
// a has exactly the dimensions of `like`.
void require_same_size(const mxArray* a, const mxArray* like, const char* name,
                       const char* like_name);

// Blocks must fit the image, and the first `radius` block rows are computed
// before the scan, so the image needs at least that many block rows.
void check_block_geometry(int M, int N, int block_size, int radius);
// The block means of a group are filtered in a block-sized buffer.
void check_group_fits_block(int max_group_size, int block_size);
// Sparse lists hold coefficient indices in single bytes.
void check_sparse_list_block_size(int block_size);

// A sparse array holds only its non-zero values: read in place as a full
// array it would run past its data. The checks below all refuse one; the
// message names the classes the input may have.
void require_full(const mxArray* a, const char* name, const char* classes);

// A real full double array of exactly `count` elements.
void require_double_elements(const mxArray* a, size_t count, const char* name);

// A real single or double array; refused otherwise.
void require_real_float(const mxArray* a, const char* name);
// A real double array of any size; refused otherwise.
void require_real_double(const mxArray* a, const char* name);
// A real single array of exactly `count` elements.
void require_single_elements(const mxArray* a, size_t count, const char* name);
// A real single array of any size.
void require_real_single(const mxArray* a, const char* name);
// A real single or double array with exactly `count` elements.
void require_float_array(const mxArray* a, size_t count, const char* name);

// Every element of a real single or double array finite; the message names the
// first element that is not (1-based, as the caller indexes it).
void require_finite_elements(const mxArray* a, const char* name);
// Element K of a group-transform cell finite, named "cell_name{K}(i)" in the
// message.
void require_finite_cell_element(const mxArray* e, const char* cell_name, int k);
// Every element of a real single or double array at least 0 (a NaN one is
// refused too), for per-coefficient threshold weights and per-channel noise.
void require_nonnegative_elements(const mxArray* a, const char* name);
// A block transform: a real single array of exactly `count` finite elements.
void require_block_transform(const mxArray* a, size_t count, const char* name);
// An aggregation window, after its class and size are checked: finite, and not
// all zeros (every pixel's weight would be 0), both in single precision, in
// which the weights are summed.
void require_usable_window(const mxArray* a, const char* name);

// Single data of a single or double array: in place, or a narrowed copy.
class SingleData {
 public:
  SingleData(const mxArray* a, size_t count);
  const float* data() const { return data_; }

 private:
  std::vector<float> copy_;
  const float* data_;
};

// Group-transform cells: empty when the larger dimension is 0.
bool cells_empty(const mxArray* cells);

// The forward cell's emptiness, after checking both cells when it is given.
bool checked_group_cells(const mxArray* fwd, const mxArray* inv, int max_group_size);

// Checks the forward and inverse cells for groups of 1, 2, 4, ... up to
// min(max_group_size, 64): each element k - 1 a real single k x k matrix of
// finite elements.
void require_group_cells(const mxArray* fwd, const mxArray* inv, int max_group_size,
                         const char* fwd_name, const char* inv_name);

// Entry K - 1 points at the matrix for groups of K (K a power of two); the
// others stay null. Groups never exceed 64 blocks.
struct GroupTables {
  std::vector<const float*> fwd;
  std::vector<const float*> inv;
};
GroupTables group_tables(const mxArray* fwd, const mxArray* inv, bool empty, int max_group_size);

// The fingerprints that name the fixed 8 x 8 transforms; they only select the
// fixed path for 8 x 8 blocks.
bool bior15_fingerprint(const float* fwd_block_transform, int block_size);
bool dct_fingerprint(const float* fwd_block_transform, int block_size);
// The two-level biorthogonal 1.5 transform: the same three elements as the
// three-level one, near another constant.
bool bior15_2level_fingerprint(const float* fwd_block_transform, int block_size);

mxArray* create_single(size_t M, size_t N, size_t planes);
float* single_data(mxArray* a);

// Runs the numerical work; a C++ exception becomes a host error after the
// work's own memory is released.
template <class Body>
void guarded(Body&& body) {
  std::string failure;
  try {
    body();
  } catch (const std::bad_alloc&) {
    failure = "not enough memory for this call";
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unexpected internal failure";
  }
  if (!failure.empty()) mexErrMsgIdAndTxt("cofil:internal", "%s", failure.c_str());
}

// Runs work() guarded, with p's group tables pointing at the tables of the two
// cells while it runs.
template <class P, class Work>
void run_with_group_tables(const mxArray* fwd, const mxArray* inv, bool cells_empty, P& p,
                           Work&& work) {
  guarded([&] {
    const GroupTables tables = group_tables(fwd, inv, cells_empty, p.max_group_size);
    p.fwd_group_tables = tables.fwd.data();
    p.inv_group_tables = tables.inv.data();
    work();
  });
}

}  // namespace cofil::gateway
