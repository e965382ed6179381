// The group processor's walk: for every column of the match table, gather
// the group, run the chosen method and add its output records into the
// image-size sums (or the stacked spectra).
#pragma once

#include <vector>

#include "group_methods.h"
#include "group_record.h"

namespace cofil::group_tools {

// One entry per group length k = 1 .. d (elements has d entries, or none when
// the method reads no thresholds): for a length that some group of the table
// has, element k - 1 of the caller's cell (an n^2 x k column-major array,
// which must be given) transposed into the layout of the 3-D spectra; empty
// for every other length, whose element is not read.
ThresholdTables threshold_tables(const std::vector<const float*>& elements,
                                 const GroupGeometry& geometry);

struct ProcessorInputs {
  GroupGeometry geometry;
  TransformSet transforms;
  const float* source = nullptr;  // null when absent
  bool source_stacked = false;
  const float* second = nullptr;  // null when absent
  bool second_stacked = false;
  std::vector<const float*> threshold_elements;  // see threshold_tables
  bool use_caches = true;
  const float* group_weights = nullptr;  // G elements, or null
  bool hard = false;
  const float* window = nullptr;
  GroupMethod method = GroupMethod::threshold;
  GroupCallback* callback = nullptr;
};

// Every output may be null (not requested). estimate is nn x d x G for
// GroupMethod::phi, else image-size like weight and weight_sq; counts and
// weights_used hold G values.
struct ProcessorOutputs {
  float* estimate = nullptr;
  float* weight = nullptr;
  float* weight_sq = nullptr;
  float* counts = nullptr;
  float* weights_used = nullptr;
};

// A group with no blocks (its column begins with 0) is skipped: it adds
// nothing and its count and weight stay -1.
void process_groups(const ProcessorInputs& in, const ProcessorOutputs& out);

}  // namespace cofil::group_tools
