// The group methods, nine names for eight operations. Every temporary comes
// from the kernel set's allocators and goes back before the method returns.
#include "group_methods.h"

#include <strings.h>

#include "kernel_set.h"

namespace cofil::group_tools {
namespace ks = kernels;
namespace {

struct Name {
  const char* text;
  GroupMethod method;
};

// Compared whole and without regard to case, so "e" never matches "ef", nor "PHI" matches "PHI_T".
// "g" and "gNonSeparable2D" lead to the same operation.
constexpr Name kNames[] = {
    {"t", GroupMethod::threshold},
    {"w", GroupMethod::wiener},
    {"g", GroupMethod::kept_count},
    {"gNonSeparable2D", GroupMethod::kept_count},
    {"PHI", GroupMethod::phi},
    {"PHI_T", GroupMethod::phi_transpose},
    {"GetW", GroupMethod::get_weights},
    {"e", GroupMethod::external},
    {"ef", GroupMethod::external_spectrum},
};

// max(s, m): s when s > m, else m (so a NaN s gives m).
float floor_at(float s, float m) { return s > m ? s : m; }

// w times the window, in block orientation.
AlignedBuffer<float> scaled_window(const float* window, float w, int n) {
  AlignedBuffer<float> W(n * n);
  // The window arrives column-major while blocks are row-major, so it is transposed as it is
  // scaled. Strides are in bytes: 4 * n per line and 4 per float.
  ks::scale_transposed_f32(window, 4 * n, 4, w, W.get(), 4 * n, 4, n, n);
  return W;
}

// Groups of k blocks use entry k - 1, so a group of 8 reads entry 7. The pointer is dereferenced
// unchecked: only methods whose caller supplies thresholds may come here.
const float* thresholds_for(const MethodInputs& in, int k) { return (*in.thresholds)[k - 1].get(); }

AlignedBuffer<float> squares(const float* T, int count) {
  AlignedBuffer<float> V(count);
  ks::mul_f32(T, T, V.get(), count);
  return V;
}

// estimate_i = W .* block_i and weight_i = W for every block of the source.
void weighted_blocks(const GroupRecord& source, const float* W, const MethodOutputs& out) {
  for (int i = 0; i < source.k; ++i) {
    ks::mul_f32(W, source.block(i), out.estimate->block(i), source.nn);
    ks::copy_f32(W, out.weight->block(i), source.nn);
  }
}

// Thresholds the source in place and weights the group by 1 / max(sum of ratio * T^2, 1e-5). With
// hard thresholding and three coefficients kept at T = 2, the sum is 12 and the weight 1/12; with
// none kept the floor makes it about 100000 instead of dividing by zero.
void process_threshold(const MethodInputs& in, const MethodOutputs& out) {
  GroupRecord& src = *in.source;
  const float* T = thresholds_for(in, src.k);
  const AlignedBuffer<float> V = squares(T, src.nnk);
  AlignedBuffer<float> ratios(src.nnk);
  forward_transform_3d(*in.transforms, src, in.source_cache);
  threshold_group(src, T, ratios.get(), in.hard);
  inverse_transform_3d(*in.transforms, src);
  float s = 0.0f;
  ks::dot_f32(ratios.get(), V.get(), src.nnk, &s);
  const float w = 1.0f / floor_at(s, 1e-5f);
  // Runs after the inverse transform because it reads the source's filtered blocks. The temporary
  // window lives until the whole call ends, so the raw pointer stays valid.
  weighted_blocks(src, scaled_window(in.window, w, src.n).get(), out);
  *out.weight_value = w;
}

// Takes the gain from the second record's power and applies it to the source's spectrum; the
// second record must be present. With power 9 and noise level 1 the gain is 9 / 10 = 0.9, which
// adds 0.81 * 1 to the sum whose inverse is the group weight.
void process_wiener(const MethodInputs& in, const MethodOutputs& out) {
  GroupRecord& src = *in.source;
  GroupRecord& basic = *in.second;
  const int count = src.nnk;
  const AlignedBuffer<float> V = squares(thresholds_for(in, src.k), count);
  forward_transform_3d(*in.transforms, src, in.source_cache);
  forward_transform_3d(*in.transforms, basic, in.second_cache);
  const AlignedBuffer<float> P = squares(basic.spectra_3d.get(), count);
  AlignedBuffer<float> sum(count), gain(count);
  ks::add_f32(P.get(), V.get(), sum.get(), count);
  // The divisor is the first argument; exchanging the first two would give the inverse of the
  // gain.
  ks::div_f32(sum.get(), P.get(), gain.get(), count);  // P / (P + V); 0/0 gives NaN
  ks::mul_inplace_f32(gain.get(), src.spectra_3d.get(), count);
  inverse_transform_3d(*in.transforms, src);
  const AlignedBuffer<float> gain_sq = squares(gain.get(), count);
  float s = 0.0f;
  ks::dot_f32(gain_sq.get(), V.get(), count, &s);
  const float w = 1.0f / floor_at(s, 1e-5f);
  weighted_blocks(src, scaled_window(in.window, w, src.n).get(), out);
  *out.weight_value = w;
}

// Weights by the number of coefficients kept: 5 kept give weight 0.2 and squared weight 0.04, and
// none kept gives 1. The ratios serve only as the buffer threshold_group needs.
void process_kept_count(const MethodInputs& in, const MethodOutputs& out) {
  GroupRecord& src = *in.source;
  AlignedBuffer<float> ratios(src.nnk);
  forward_transform_3d(*in.transforms, src, in.source_cache);
  const int kept = threshold_group(src, thresholds_for(in, src.k), ratios.get(), in.hard);
  inverse_transform_3d(*in.transforms, src);
  const float m = static_cast<float>(kept);
  // A weight from the caller replaces the one derived from the count, but the count is still
  // reported.
  const float w = in.group_weight ? *in.group_weight : 1.0f / floor_at(m, 1.0f);
  const AlignedBuffer<float> W = scaled_window(in.window, w, src.n);
  // Only the scalar is squared; the window enters to the first power here too.
  const AlignedBuffer<float> W2 = scaled_window(in.window, w * w, src.n);
  weighted_blocks(src, W.get(), out);
  for (int i = 0; i < src.k; ++i) ks::copy_f32(W2.get(), out.weight_sq->block(i), src.nn);
  *out.count = m;
  *out.weight_value = w;
}

// The caller's function; false when it failed (the group then adds nothing).
// Either way the stacks are given back before returning.
template <class Fill, class Take>
bool call_out(GroupCallback& callback, int n, int k, Fill fill, Take take) {
  // Declared before prepare, so the stacks go back on every way out, including an exception from
  // prepare, fill or take.
  struct Release {
    GroupCallback& c;
    ~Release() { c.release(); }
  } release{callback};
  float* first = nullptr;
  float* second = nullptr;
  callback.prepare(n, k, &first, &second);
  fill(first, second);
  const float* results[3] = {nullptr, nullptr, nullptr};
  float scalar = 0.0f;
  if (!callback.call(results, &scalar)) return false;
  // The results must be copied out here, before the release that ends this function.
  take(results, scalar);
  return true;
}

// Row-major blocks to and from column-major n x n slices.
void blocks_to_slices(const float* blocks, int n, int k, float* slices) {
  ks::transpose_matrix_array_f32(blocks, 4 * n * n, 4 * n, 4, n, n, slices, 4 * n * n, 4 * n, 4, k);
}

// Coefficient j of slot i (at j*k + i) to and from element j of slice i.
void spectrum_to_slices(const GroupRecord& r, float* slices) {
  // The source is read as nn lines of k floats. With k = 4, coefficient 3 of slot 2 moves from
  // index 14 to element 3 of slice 2.
  ks::transpose_matrix_f32(r.spectra_3d.get(), 4 * r.k, 4, r.k, r.nn, slices, 4 * r.nn, 4);
}

// Neither transforms nor window are applied: the three stacks returned become the output records
// as they are. A failed call leaves the outputs as they came in.
void process_external(const MethodInputs& in, const MethodOutputs& out) {
  const GroupRecord& src = *in.source;
  const int n = src.n, k = src.k;
  call_out(
      *in.callback, n, k,
      [&](float* first, float* second) {
        blocks_to_slices(src.blocks.get(), n, k, first);
        // Without a second record its stack keeps the zeros from prepare.
        if (in.second) blocks_to_slices(in.second->blocks.get(), n, k, second);
      },
      [&](const float* const results[3], float scalar) {
        GroupRecord* targets[3] = {out.estimate, out.weight, out.weight_sq};
        for (int r = 0; r < 3; ++r) blocks_to_slices(results[r], n, k, targets[r]->blocks.get());
        *out.count = scalar;
      });
}

// Hands over spectra instead of blocks and takes back only the first stack and the scalar; inverse
// transform, window and weight are applied here.
void process_external_spectrum(const MethodInputs& in, const MethodOutputs& out) {
  GroupRecord& src = *in.source;
  forward_transform_3d(*in.transforms, src, in.source_cache);
  if (in.second) forward_transform_3d(*in.transforms, *in.second, in.second_cache);
  const int n = src.n, k = src.k, nn = src.nn;
  GroupRecord& est = *out.estimate;
  const bool called = call_out(
      *in.callback, n, k,
      [&](float* first, float* second) {
        spectrum_to_slices(src, first);
        if (in.second) spectrum_to_slices(*in.second, second);
      },
      [&](const float* const results[3], float scalar) {
        ks::transpose_matrix_f32(results[0], 4 * nn, 4, nn, k, est.spectra_3d.get(), 4 * k, 4);
        *out.count = scalar;
      });
  // After a failure the estimate holds no returned spectrum, so there is nothing to transform or
  // weight.
  if (!called) return;
  inverse_transform_3d(*in.transforms, est);
  // The returned scalar acts as a kept count: 8 gives 0.125, while anything below 1, or NaN, gives
  // 1.
  const float w = in.group_weight ? *in.group_weight : 1.0f / floor_at(*out.count, 1.0f);
  const AlignedBuffer<float> W = scaled_window(in.window, w, n);
  for (int i = 0; i < k; ++i) {
    ks::mul_inplace_f32(W.get(), est.block(i), nn);
    ks::copy_f32(W.get(), out.weight->block(i), nn);
  }
  *out.weight_value = w;
}

void process_phi(const MethodInputs& in, const MethodOutputs& out) {
  GroupRecord& src = *in.source;
  forward_transform_3d(*in.transforms, src, in.source_cache);
  ks::copy_f32(src.spectra_3d.get(), out.estimate->spectra_3d.get(), src.nnk);
}

// The source's 3-D spectrum must already be filled, since no forward transform runs. Copying first
// lets the inverse work on the estimate's record.
void process_phi_transpose(const MethodInputs& in, const MethodOutputs& out) {
  ks::copy_f32(in.source->spectra_3d.get(), out.estimate->spectra_3d.get(), in.source->nnk);
  inverse_transform_3d(*in.transforms, *out.estimate);
}

void process_get_weights(const MethodInputs& in, const MethodOutputs& out) {
  const float x = in.group_weight ? *in.group_weight : 1.0f;
  const int count = out.estimate->nnk;
  ks::set_f32(1.0f, out.estimate->blocks.get(), count);
  ks::set_f32(x, out.weight->blocks.get(), count);
  ks::set_f32(x * x, out.weight_sq->blocks.get(), count);
}

}  // namespace

std::optional<GroupMethod> method_by_name(const char* name) {
  for (const Name& entry : kNames) {
    if (strcasecmp(name, entry.text) == 0) return entry.method;
  }
  return std::nullopt;
}

int threshold_group(GroupRecord& record, const float* T, float* ratios, bool hard) {
  float* c = record.spectra_3d.get();
  int kept = 0;
  for (int i = 0; i < record.nnk; ++i) {
    const float t = T[i];
    const float v = c[i];
    if (hard) {
      // A value equal to the threshold is dropped, and so is NaN, for which both comparisons are
      // false.
      const bool keep = v > t || v < -t;
      c[i] = keep ? v : 0.0f;
      ratios[i] = keep ? 1.0f : 0.0f;
      kept += keep;
    } else if (v > t || v < -t) {
      // Moves the value towards zero by t: with t = 2, 5 becomes 3 (ratio 0.6) and -3 becomes -1
      // (ratio 1/3). For t of 0 or more, v cannot be zero here, so the division below is defined.
      const float shrunk = v > t ? v - t : v + t;
      c[i] = shrunk;
      ratios[i] = shrunk / v;
      ++kept;
    } else {
      c[i] = 0.0f;
      ratios[i] = 0.0f;
    }
  }
  return kept;
}

// Inputs are not checked here: the pointers that the chosen method dereferences must be set, such
// as thresholds for the filters, the second record for wiener and the callback for the external
// methods.
void run_group_method(GroupMethod method, const MethodInputs& in, const MethodOutputs& out) {
  switch (method) {
    case GroupMethod::threshold:
      return process_threshold(in, out);
    case GroupMethod::wiener:
      return process_wiener(in, out);
    case GroupMethod::kept_count:
      return process_kept_count(in, out);
    case GroupMethod::phi:
      return process_phi(in, out);
    case GroupMethod::phi_transpose:
      return process_phi_transpose(in, out);
    case GroupMethod::get_weights:
      return process_get_weights(in, out);
    case GroupMethod::external:
      return process_external(in, out);
    case GroupMethod::external_spectrum:
      return process_external_spectrum(in, out);
  }
}

}  // namespace cofil::group_tools
