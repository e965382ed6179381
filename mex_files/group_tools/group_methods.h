// The operations that the group processor applies to one group: they read
// the group's records and write the three output records that the caller
// adds into the estimate, weight and squared-weight sums, and may set the
// group's count and weight values.
#pragma once

#include <optional>
#include <vector>

#include "aligned_buffer.h"
#include "group_record.h"

namespace cofil::group_tools {

enum class GroupMethod {
  threshold,          // "t"
  wiener,             // "w"
  kept_count,         // "g", "gNonSeparable2D"
  phi,                // "PHI": 3-D spectra out, stacked
  phi_transpose,      // "PHI_T": stacked 3-D spectra in, blocks out
  get_weights,        // "GetW"
  external,           // "e": a function of the caller on the blocks
  external_spectrum,  // "ef": the same on the 3-D spectra
};

// Compared without regard to case; nothing for an unknown name.
std::optional<GroupMethod> method_by_name(const char* name);

// The caller's function on one group: two n x n x k stacks in (slice i for
// block i, column-major), three stacks and a scalar out.
class GroupCallback {
 public:
  virtual ~GroupCallback() = default;
  // Zeroed input stacks of n*n*k floats each.
  virtual void prepare(int n, int k, float** first, float** second) = 0;
  // Calls the function; on success points results[0..2] at n*n*k floats
  // each and sets *scalar. False when the call failed (already reported).
  virtual bool call(const float* results[3], float* scalar) = 0;
  // Gives back the stacks of the last prepare and call.
  virtual void release() = 0;
};

// Entry k - 1: the thresholds (or noise levels) for groups of k blocks,
// coefficient j of slot i at j*k + i; empty when not given.
using ThresholdTables = std::vector<AlignedBuffer<float>>;

struct MethodInputs {
  const TransformSet* transforms;
  GroupRecord* source;  // null when absent
  GroupRecord* second;  // null when absent
  SpectrumCache* source_cache;
  SpectrumCache* second_cache;
  const ThresholdTables* thresholds;
  const float* group_weight;  // the caller's weight of this group, or null
  bool hard;
  const float* window;  // n x n, column-major
  GroupCallback* callback;
};

struct MethodOutputs {
  GroupRecord* estimate;
  GroupRecord* weight;
  GroupRecord* weight_sq;
  float* count;         // -1 unless the method reports one
  float* weight_value;  // -1 unless the method applies one
};

// Hard or soft thresholding of the record's 3-D spectrum against T at the
// same index, strictly; ratios get the new over the old value (1 or 0 when
// hard). Returns the number of coefficients kept.
int threshold_group(GroupRecord& record, const float* T, float* ratios, bool hard);

void run_group_method(GroupMethod method, const MethodInputs& in, const MethodOutputs& out);

}  // namespace cofil::group_tools
