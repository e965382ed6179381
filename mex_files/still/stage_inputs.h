// The inputs every still-image stage reads, by their positions in its call:
// rounded or narrowed through the gateway layer and checked before any work.
// The scan settings, block transforms and group cells are read the same way by
// the coloured-noise stages.
#pragma once

#include "engine/scan.h"
#include "gateway.h"

namespace cofil {

struct StagePositions {
  int step;
  int block_size;
  int max_group_size;
  int match_threshold;
  int search_radius;
  int fwd_block_transform;
  int inv_block_transform;
  int fwd_group_transforms;
  int inv_group_transforms;
  int kaiser_window;
  int predict_radius;
  int full_search_period;
};

// The positions of a gateway's enum of inputs, which names them IN_STEP,
// IN_BLOCK_SIZE, ... like the fields above.
template <class Input>
constexpr StagePositions stage_positions() {
  return {Input::IN_STEP,
          Input::IN_BLOCK_SIZE,
          Input::IN_MAX_GROUP_SIZE,
          Input::IN_MATCH_THRESHOLD,
          Input::IN_SEARCH_RADIUS,
          Input::IN_FWD_BLOCK_TRANSFORM,
          Input::IN_INV_BLOCK_TRANSFORM,
          Input::IN_FWD_GROUP_TRANSFORMS,
          Input::IN_INV_GROUP_TRANSFORMS,
          Input::IN_KAISER_WINDOW,
          Input::IN_PREDICT_RADIUS,
          Input::IN_FULL_SEARCH_PERIOD};
}

// Fills the scan settings and block transforms of these names in p (p.M and
// p.N already set) and returns whether the group-transform cells are empty.
// The window is left to the caller, whose stages take it in different classes.
template <class P>
bool read_common_inputs(const mxArray* const prhs[], const StagePositions& at, P& p) {
  namespace gw = gateway;
  p.step = gw::rounded_at_least(prhs[at.step], 1, "step");
  p.block_size = gw::rounded_at_least(prhs[at.block_size], 1, "block_size");
  p.max_group_size = gw::rounded_at_least(prhs[at.max_group_size], 1, "max_group_size");
  p.match_threshold = gw::narrowed(prhs[at.match_threshold], "match_threshold");
  const int radius = gw::radius(prhs[at.search_radius], "search_radius");
  p.predict_radius = gw::radius(prhs[at.predict_radius], "predict_radius");
  p.full_search_period = gw::rounded_at_least(prhs[at.full_search_period], 1, "full_search_period");
  const int n = p.block_size;
  gw::check_block_geometry(p.M, p.N, n, radius);

  const size_t coeffs = static_cast<size_t>(n) * n;
  gw::require_block_transform(prhs[at.fwd_block_transform], coeffs, "fwd_block_transform");
  gw::require_block_transform(prhs[at.inv_block_transform], coeffs, "inv_block_transform");
  const bool cells_empty = gw::checked_group_cells(prhs[at.fwd_group_transforms],
                                                   prhs[at.inv_group_transforms], p.max_group_size);

  p.ring_rows = ring_rows_for(radius);
  p.fwd_block_transform = static_cast<const float*>(mxGetData(prhs[at.fwd_block_transform]));
  p.inv_block_transform = static_cast<const float*>(mxGetData(prhs[at.inv_block_transform]));
  return cells_empty;
}

// read_common_inputs, then sigma and the window (single or double, finite,
// not all zeros). The first stages' threshold is sigma times a factor: sigma
// must be 0 (no noise) or more. The Wiener gains divide by sigma squared, so
// there sigma must be a usable noise level.
enum class StageKind { HardThreshold, Wiener };
template <class P>
bool read_stage_inputs(const mxArray* const prhs[], const StagePositions& at, int sigma_at,
                       StageKind stage, P& p) {
  namespace gw = gateway;
  const bool cells_empty = read_common_inputs(prhs, at, p);
  if (stage == StageKind::Wiener) {
    p.sigma = gw::narrowed_noise_sigma(prhs[sigma_at], "sigma");
  } else {
    p.sigma = gw::narrowed_nonnegative(prhs[sigma_at], "sigma");
  }
  const mxArray* window = prhs[at.kaiser_window];
  gw::require_float_array(window, static_cast<size_t>(p.block_size) * p.block_size,
                          "kaiser_window");
  gw::require_usable_window(window, "kaiser_window");
  return cells_empty;
}

// Runs dispatch(image) with the single-precision image (in place or a narrowed
// copy of `values` elements), the window and the group tables set in p; a C++
// failure becomes a host error once the copies are released.
template <class P, class Dispatch>
void run_stage(const mxArray* const prhs[], const StagePositions& at, const mxArray* image,
               size_t values, bool cells_empty, P& p, Dispatch&& dispatch) {
  gateway::run_with_group_tables(
      prhs[at.fwd_group_transforms], prhs[at.inv_group_transforms], cells_empty, p, [&] {
        const gateway::SingleData pixels(image, values);
        const gateway::SingleData window(prhs[at.kaiser_window],
                                         static_cast<size_t>(p.block_size) * p.block_size);
        p.kaiser_window = window.data();
        dispatch(pixels.data());
      });
}

}  // namespace cofil
