// The walk over the groups of a match table.
#include "group_processor.h"

#include "buffer_size.h"
#include "kernel_set.h"

namespace cofil::group_tools {

// Marks the group lengths that occur before transposing anything, so the work is done once per
// length in use rather than once per group. A match table with groups of 4 and 8 blocks fills
// entries 3 and 7 and leaves the others empty.
ThresholdTables threshold_tables(const std::vector<const float*>& elements,
                                 const GroupGeometry& geometry) {
  ThresholdTables tables(elements.size());
  if (elements.empty()) return tables;  // the method reads no thresholds
  std::vector<bool> used(elements.size(), false);
  for (int g = 0; g < geometry.G; ++g) {
    const int k = group_length(geometry, g);
    // Groups without blocks are passed over, since k - 1 would be -1.
    if (k > 0) used[k - 1] = true;
  }
  const int nn = buffer_size(std::int64_t{geometry.n} * geometry.n);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!used[i]) continue;
    const int k = static_cast<int>(i) + 1;
    tables[i] = AlignedBuffer<float>(buffer_size(std::int64_t{nn} * k));
    // Swaps the order from coefficient-first to slot-first. With n = 2 and k = 2 (nn = 4),
    // coefficient 1 of slot 1 moves from index 1*4 + 1 = 5 to index 1*2 + 1 = 3, the place
    // GroupRecord gives it in spectra_3d.
    kernels::transpose_matrix_f32(elements[i], 4 * nn, 4, nn, k, tables[i].get(), 4 * k, 4);
  }
  return tables;
}

namespace {

// An output record of group g: blocks at zero, so what a method leaves
// unwritten adds nothing.
GroupRecord zeroed_record(const GroupGeometry& geometry, int g) {
  GroupRecord r = make_record(geometry, g);
  // Only blocks is cleared. spectra_3d stays unset, and a stacked scatter copies it whole, so a
  // phi estimate relies on the method filling all nnk values.
  kernels::zero_bytes(r.blocks.get(), 4 * r.nnk);
  return r;
}

}  // namespace

void process_groups(const ProcessorInputs& in, const ProcessorOutputs& out) {
  const GroupGeometry& geo = in.geometry;
  const std::int64_t positions = geo.M * geo.N * geo.P;
  SpectrumCache source_cache, second_cache;
  // Only the forward transform reads a cache.
  const GroupMethod m = in.method;
  const bool forward = m == GroupMethod::threshold || m == GroupMethod::wiener ||
                       m == GroupMethod::kept_count || m == GroupMethod::phi ||
                       m == GroupMethod::external_spectrum;
  // A stacked input already holds 3-D spectra, so there is no 2-D spectrum to keep for it. A cache
  // left in its default state is not present, and forward_transform_3d then computes each block
  // afresh. Both caches outlive the loop, which lets a block shared by several groups be
  // transformed once.
  if (in.use_caches && forward) {
    if (in.source && !in.source_stacked) source_cache = make_spectrum_cache(positions, geo.n);
    if (in.second && !in.second_stacked) second_cache = make_spectrum_cache(positions, geo.n);
  }
  const ThresholdTables thresholds = threshold_tables(in.threshold_elements, geo);
  const bool stacked_estimate = in.method == GroupMethod::phi;

  for (int g = 0; g < geo.G; ++g) {
    float count = -1.0f;
    float weight = -1.0f;
    if (group_length(geo, g) > 0) {
      GroupRecord source, second;
      if (in.source) source = gather_group(geo, in.source, in.source_stacked, g);
      if (in.second) second = gather_group(geo, in.second, in.second_stacked, g);
      GroupRecord estimate = zeroed_record(geo, g);
      GroupRecord weights = zeroed_record(geo, g);
      GroupRecord weights_sq = zeroed_record(geo, g);

      // These are pointers into this iteration's records, valid only until the end of the group. A
      // null source or second marks an absent input.
      const MethodInputs method_in{&in.transforms,
                                   in.source ? &source : nullptr,
                                   in.second ? &second : nullptr,
                                   &source_cache,
                                   &second_cache,
                                   &thresholds,
                                   in.group_weights ? in.group_weights + g : nullptr,
                                   in.hard,
                                   in.window,
                                   in.callback};
      run_group_method(in.method, method_in, {&estimate, &weights, &weights_sq, &count, &weight});

      // Image outputs are added to and not cleared here, so whatever the caller's arrays hold at
      // entry becomes part of the sums.
      if (out.estimate) scatter_group(geo, out.estimate, stacked_estimate, g, estimate);
      if (out.weight) scatter_group(geo, out.weight, false, g, weights);
      if (out.weight_sq) scatter_group(geo, out.weight_sq, false, g, weights_sq);
    }
    // Outside the length test, so that an empty group also gets its -1 instead of leaving the
    // element unwritten.
    if (out.counts) out.counts[g] = count;
    if (out.weights_used) out.weights_used[g] = weight;
  }
}

}  // namespace cofil::group_tools
