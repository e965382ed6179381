// Reading and checking the positional inputs of stackop.
#include "stackop_inputs.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "buffer_size.h"
#include "gateway.h"
#include "host_callback.h"
#include "scalar_inputs.h"

namespace cofil::group_tools {
namespace {

using gateway::reject;

// What the caller passed, or "none" where a cell holds no element.
std::string passed(const mxArray* a) { return a ? gateway::described(a) : "none"; }

bool real_single(const mxArray* a) { return mxIsSingle(a) && !mxIsComplex(a); }

bool has_shape(const mxArray* a, std::int64_t rows, std::int64_t cols) {
  return real_single(a) && static_cast<std::int64_t>(mxGetM(a)) == rows &&
         static_cast<std::int64_t>(mxGetN(a)) == cols;
}

// Element k - 1 of a cell, or null when there is none or it is empty (an
// unset element of a MATLAB cell is null, of an Octave cell empty).
const mxArray* cell_element(const mxArray* cell, int k) {
  if (!mxIsCell(cell) || static_cast<size_t>(k) > mxGetNumberOfElements(cell)) return nullptr;
  const mxArray* e = mxGetCell(cell, k - 1);
  return e && !mxIsEmpty(e) ? e : nullptr;
}

// Taken only when non-empty and single.
const float* optional_single(const mxArray* a) {
  return !mxIsEmpty(a) && mxIsSingle(a) ? static_cast<const float*>(mxGetData(a)) : nullptr;
}

std::vector<mwSize> image_dims(const mxArray* a) {
  const size_t count = mxGetNumberOfElements(a);
  if (count != 2 && count != 3) reject("Input array should be 2D or 3D");
  if (!mxIsDouble(a) || mxIsComplex(a) || mxIsSparse(a))
    reject("image_size must be a real, full double vector (got %s).", passed(a).c_str());
  std::vector<mwSize> dims;
  double pixels = 1.0;
  for (size_t i = 0; i < count; ++i) {
    const double v = std::trunc(mxGetPr(a)[i]);
    if (!(v >= 1.0 && v <= INT_MAX))
      reject("image_size(%zu) must be from 1 to %d (got %s).", i + 1, INT_MAX,
             gateway::quoted(mxGetPr(a)[i]).c_str());
    dims.push_back(static_cast<mwSize>(v));
    pixels *= v;
  }
  // Blocks are addressed with 32-bit byte offsets.
  if (pixels > INT_MAX / 4) reject("image_size describes too many pixels.");
  return dims;
}

bool transforms_groups(GroupMethod m) {
  return m == GroupMethod::threshold || m == GroupMethod::wiener || m == GroupMethod::kept_count ||
         m == GroupMethod::phi || m == GroupMethod::phi_transpose ||
         m == GroupMethod::external_spectrum;
}

bool uses_thresholds(GroupMethod m) {
  return m == GroupMethod::threshold || m == GroupMethod::wiener || m == GroupMethod::kept_count;
}

bool uses_window(GroupMethod m) {
  return uses_thresholds(m) || m == GroupMethod::external_spectrum;
}

bool reads_group_weights(GroupMethod m) {
  return m == GroupMethod::kept_count || m == GroupMethod::external_spectrum ||
         m == GroupMethod::get_weights;
}

bool calls_out(GroupMethod m) {
  return m == GroupMethod::external || m == GroupMethod::external_spectrum;
}

// The forward transform reads fwd_group_transforms, the inverse one
// inv_group_transforms; both read the two block matrices.
bool reads_forward(GroupMethod m) {
  return transforms_groups(m) && m != GroupMethod::phi_transpose;
}
bool reads_inverse(GroupMethod m) { return transforms_groups(m) && m != GroupMethod::phi; }

// Some column begins with a block (the others are skipped).
bool names_a_group(const GroupGeometry& geo) {
  for (int g = 0; g < geo.G && geo.d > 0; ++g) {
    if (geo.table[static_cast<std::ptrdiff_t>(g) * geo.d] != 0) return true;
  }
  return false;
}

// Every index before a column's first 0 names a block inside the image.
std::set<int> checked_group_lengths(const GroupGeometry& geo) {
  const std::int64_t plane = geo.M * geo.N, pixels = plane * geo.P;
  std::set<int> lengths;
  for (int g = 0; g < geo.G; ++g) {
    const std::int32_t* column = geo.table + static_cast<std::ptrdiff_t>(g) * geo.d;
    for (int row = 0; row < geo.d && column[row] != 0; ++row) {
      const std::int64_t index = column[row], q = index - 1, rest = q % plane;
      if (index < 1 || index > pixels || rest % geo.M > geo.M - geo.n ||
          rest / geo.M > geo.N - geo.n)
        reject(
            "match_table(%d, %d) = %lld must be the 1-based index of the top-left pixel of a "
            "%d x %d block inside the image.",
            row + 1, g + 1, static_cast<long long>(index), geo.n, geo.n);
    }
    const int k = group_length(geo, g);
    if (k > 0) lengths.insert(k);
  }
  return lengths;
}

void read_block_matrices(const mxArray* fwd, const mxArray* inv, int n, TransformSet& t) {
  if (!real_single(fwd) || !real_single(inv))
    reject("fwd_block_matrix and inv_block_matrix must be real single matrices (got %s and %s).",
           passed(fwd).c_str(), passed(inv).c_str());
  t.nonseparable = static_cast<int>(mxGetN(inv)) != n;
  const std::int64_t side = t.nonseparable ? static_cast<std::int64_t>(n) * n : n;
  if (!has_shape(fwd, side, side) || !has_shape(inv, side, side))
    reject(
        "fwd_block_matrix and inv_block_matrix must both be %d x %d, or both %lld x %lld for "
        "the non-separable transform (got %s and %s).",
        n, n, static_cast<long long>(n) * n, static_cast<long long>(n) * n, passed(fwd).c_str(),
        passed(inv).c_str());
  gateway::require_finite_elements(fwd, "fwd_block_matrix");
  gateway::require_finite_elements(inv, "inv_block_matrix");
  t.fwd_block = static_cast<const float*>(mxGetData(fwd));
  t.inv_block = static_cast<const float*>(mxGetData(inv));
}

void read_group_transforms(const mxArray* fwd, const mxArray* inv, const std::set<int>& lengths,
                           GroupMethod m, TransformSet& t) {
  t.haar = mxGetNumberOfElements(fwd) == 0;
  t.fwd.assign(t.d, nullptr);
  t.inv.assign(t.d, nullptr);
  for (int k : lengths) {
    if (t.haar) {
      if (k > 64 || (k & (k - 1)) != 0)
        reject(
            "the Haar transform along the group takes 1, 2, 4, ... 64 blocks; match_table has "
            "a group of %d (set pow2_groups, or give fwd_group_transforms).",
            k);
      continue;
    }
    const mxArray* f = cell_element(fwd, k);
    const mxArray* i = cell_element(inv, k);
    if (!f || !i || !has_shape(f, k, k) || !has_shape(i, k, k))
      reject(
          "fwd_group_transforms{%d} and inv_group_transforms{%d} must be real single %d x %d "
          "matrices, as match_table has groups of %d blocks (got %s and %s).",
          k, k, k, k, k, passed(f).c_str(), passed(i).c_str());
    if (reads_forward(m)) gateway::require_finite_cell_element(f, "fwd_group_transforms", k);
    if (reads_inverse(m)) gateway::require_finite_cell_element(i, "inv_group_transforms", k);
    t.fwd[k - 1] = static_cast<const float*>(mxGetData(f));
    t.inv[k - 1] = static_cast<const float*>(mxGetData(i));
  }
}

std::vector<const float*> threshold_elements(const mxArray* cell, int n, int d,
                                             const std::set<int>& lengths) {
  const std::int64_t nn = static_cast<std::int64_t>(n) * n;
  std::vector<const float*> elements(d, nullptr);
  for (int k = 1; k <= d; ++k) {
    const mxArray* e = cell_element(cell, k);
    if (!e) continue;
    if (!has_shape(e, nn, k))
      reject("coef_thresholds{%d} must be a real single %lld x %d array (got %s).", k,
             static_cast<long long>(nn), k, passed(e).c_str());
    elements[k - 1] = static_cast<const float*>(mxGetData(e));
  }
  for (int k : lengths) {
    if (!elements[k - 1])
      reject("coef_thresholds{%d} must be given: match_table has groups of %d blocks.", k, k);
  }
  return elements;
}

// "M x N", or "M x N x P" past one slice.
std::string image_size_text(const GroupGeometry& geo) {
  std::string size = std::to_string(geo.M) + " x " + std::to_string(geo.N);
  if (geo.P > 1) size += " x " + std::to_string(geo.P);
  return size;
}

// The rule for source and second_source under every method. With groups in
// the table, each must be of the kind the method reads: source one column of
// stacked 3-D spectra for PHI_T and an image for every other method but GetW;
// second_source an image for w (which needs one), e and ef. Whatever is given
// is then checked as what it is, for every method. Stacked spectra need a slot
// for every entry of the table. An image is read with the strides of
// image_size: it needs at least M x N x P values (the first ones are read), M
// rows and, past a first slice, N columns a slice, or its blocks are read
// misaligned.
void check_source(const mxArray* a, const float* data, bool stacked, bool second, GroupMethod m,
                  const GroupGeometry& geo) {
  const char* name = second ? "second_source" : "source";
  if (names_a_group(geo)) {
    const bool phi_t = m == GroupMethod::phi_transpose;
    if (!second && m != GroupMethod::get_weights && (!data || stacked != phi_t))
      reject(phi_t ? "source must be a single column of stacked 3-D spectra for PHI_T (got %s)."
                   : "source must be a single image (2 or more columns) for this method (got %s).",
             passed(a).c_str());
    if (second && data && stacked && (m == GroupMethod::wiener || calls_out(m)))
      reject("second_source must be a single image (2 or more columns) for this method (got %s).",
             passed(a).c_str());
    if (second && !data && m == GroupMethod::wiener)
      reject("second_source must be a single image for method w (got %s).", passed(a).c_str());
  }
  if (!data) return;
  if (stacked) {
    const double needed = static_cast<double>(geo.n) * geo.n * geo.d * geo.G;
    if (static_cast<double>(mxGetNumberOfElements(a)) < needed)
      reject(
          "%s must have at least %.0f elements, block_size^2 x rows x columns of match_table "
          "(got %s).",
          name, needed, passed(a).c_str());
    return;
  }
  const std::int64_t values = geo.M * geo.N * geo.P;
  if (static_cast<std::int64_t>(mxGetNumberOfElements(a)) < values)
    reject("%s must hold at least the %lld values of image_size %s (got %s).", name,
           static_cast<long long>(values), image_size_text(geo).c_str(), passed(a).c_str());
  const bool slices_align = geo.P == 1 || mxGetNumberOfDimensions(a) == 2 ||
                            static_cast<std::int64_t>(mxGetDimensions(a)[1]) == geo.N;
  if (static_cast<std::int64_t>(mxGetM(a)) != geo.M || !slices_align)
    reject("%s must be an image of image_size, %s (got %s).", name, image_size_text(geo).c_str(),
           passed(a).c_str());
}

}  // namespace

StackopCall read_stackop_inputs(int nlhs, int nrhs, const mxArray* prhs[]) {
  gateway::require_input_count(nrhs, 15, 17);
  gateway::require_output_count(nlhs, 5);
  StackopCall call;
  ProcessorInputs& in = call.core;
  for (int i = 0; i < 2; ++i) {
    if (mxIsSingle(prhs[i]) && mxIsComplex(prhs[i]))
      reject("%s must be real (got %s).", i == 0 ? "source" : "second_source",
             passed(prhs[i]).c_str());
  }
  in.source = optional_single(prhs[0]);
  in.source_stacked = mxGetN(prhs[0]) < 2;
  in.second = optional_single(prhs[1]);
  in.second_stacked = mxGetN(prhs[1]) < 2;
  call.image_dims = image_dims(prhs[2]);

  const mxArray* table = prhs[3];
  if (!mxIsInt32(table) || mxIsComplex(table))
    reject("match_table must be a real int32 array (got %s).", passed(table).c_str());
  if (mxGetM(table) > INT_MAX || mxGetN(table) > INT_MAX) reject("match_table is too large.");
  GroupGeometry& geo = in.geometry;
  geo.M = call.image_dims[0];
  geo.N = call.image_dims[1];
  geo.P = call.image_dims.size() == 3 ? call.image_dims[2] : 1;
  geo.d = static_cast<int>(mxGetM(table));
  geo.G = static_cast<int>(mxGetN(table));
  geo.table = static_cast<const std::int32_t*>(mxGetData(table));
  geo.n = gateway::rounded_at_least(prhs[5], 1, "block_size");
  // A block is one buffer.
  if (!fits_buffer(std::int64_t{geo.n} * geo.n))
    reject("block_size is too large (got %s).", gateway::quoted(mxGetPr(prhs[5])[0]).c_str());
  // A table without groups reads no block, so only one with groups needs
  // blocks that fit the image.
  if (names_a_group(geo) && (geo.n > geo.M || geo.n > geo.N))
    reject("block_size must not exceed the image size %lld x %lld (got %s).",
           static_cast<long long>(geo.M), static_cast<long long>(geo.N),
           gateway::quoted(mxGetPr(prhs[5])[0]).c_str());

  const mxArray* options = prhs[11];
  const mxArray* buffers = option_field(options, "Use2DTBuffers");
  in.use_caches = !buffers || gateway::flag(buffers, "options.Use2DTBuffers");
  static_cast<void>(option_field(options, "NumThreads"));  // read, no effect
  geo.pow2_groups = gateway::flag(prhs[12], "pow2_groups");
  const mxArray* type = prhs[13];
  if (!mxIsChar(type))
    reject("threshold_type must be text, 'hard' or 'soft' (got %s).",
           gateway::described(type).c_str());
  in.hard = !mxIsEmpty(type) && mxGetChars(type)[0] == 'h';
  if (!mxIsChar(prhs[14]))
    reject("method must be a char array (got %s).", passed(prhs[14]).c_str());
  char method[25];
  mxGetString(prhs[14], method, sizeof method);
  const std::optional<GroupMethod> chosen = method_by_name(method);
  if (!chosen)
    reject(
        "Processing method unknown! method must be t, w, g, gNonSeparable2D, PHI, PHI_T, GetW, e "
        "or ef, in any case (got '%s').",
        mxArrayToString(prhs[14]));
  in.method = *chosen;

  const mxArray* weights = nrhs >= 16 && !mxIsEmpty(prhs[15]) ? prhs[15] : nullptr;
  if (weights && reads_group_weights(in.method)) {
    // Weights of another class would be left unread, the computed ones used.
    if (!mxIsSingle(weights) || mxIsComplex(weights) ||
        mxGetNumberOfElements(weights) < static_cast<size_t>(geo.G))
      reject("group_weights must be a real single vector of at least %d elements (got %s).", geo.G,
             gateway::described(weights).c_str());
    in.group_weights = static_cast<const float*>(mxGetData(weights));
  }
  if (nrhs >= 17 && !mxIsEmpty(prhs[16]) && calls_out(in.method)) {
    if (!mxIsChar(prhs[16]))
      reject("callback_name must be a char array (got %s).", passed(prhs[16]).c_str());
    call.callback_name = mxArrayToString(prhs[16]);
  }

  // Before the table, whose indices are read against image_size.
  check_source(prhs[0], in.source, in.source_stacked, false, in.method, geo);
  check_source(prhs[1], in.second, in.second_stacked, true, in.method, geo);
  const std::set<int> lengths = checked_group_lengths(geo);
  const std::int64_t nn = static_cast<std::int64_t>(geo.n) * geo.n;
  // Each array of a group's record is one buffer.
  if (!lengths.empty() && !fits_buffer(nn * *lengths.rbegin()))
    reject("block_size^2 times the largest group (%d) is too large.", *lengths.rbegin());
  const GroupMethod m = in.method;

  TransformSet& t = in.transforms;
  t.n = geo.n;
  t.d = geo.d;
  if (transforms_groups(m) && !lengths.empty()) {
    read_block_matrices(prhs[6], prhs[7], geo.n, t);
    if (mxGetNumberOfElements(prhs[8]) != 0 && (!mxIsCell(prhs[8]) || !mxIsCell(prhs[9])))
      reject(
          "fwd_group_transforms and inv_group_transforms must be cell arrays, or an empty "
          "fwd_group_transforms for the Haar transform (got %s and %s).",
          passed(prhs[8]).c_str(), passed(prhs[9]).c_str());
    read_group_transforms(prhs[8], prhs[9], lengths, m, t);
  }
  if (uses_thresholds(m)) {
    if (!lengths.empty() && !mxIsCell(prhs[4]))
      reject("coef_thresholds must be a cell array of single arrays (got %s).",
             passed(prhs[4]).c_str());
    in.threshold_elements = threshold_elements(prhs[4], geo.n, geo.d, lengths);
  }
  if (uses_window(m)) {
    in.window = optional_single(prhs[10]);
    if (!lengths.empty()) {
      if (!in.window || !has_shape(prhs[10], geo.n, geo.n))
        reject("kaiser_window must be a real single %d x %d array (got %s).", geo.n, geo.n,
               passed(prhs[10]).c_str());
      gateway::require_usable_window(prhs[10], "kaiser_window");
    }
  }
  if (calls_out(m) && !lengths.empty()) {
    if (!call.callback_name)
      reject("callback_name must name the function that method %s calls.", method);
    if (!names_function(call.callback_name))
      reject("callback_name must name a function the host can call (got '%s').",
             call.callback_name);
  }
  return call;
}

}  // namespace cofil::group_tools
