// The grayscale hard-thresholding routines: one engine, instantiated with the
// block transform, the transform along the group and the matching they use.
#include "thr_routines.h"

#include "engine/hard_threshold_stage.h"
#include "routine_support.h"

namespace cofil {
namespace {

template <class BlockTx, class GroupTx>
void run_thr(const ThrParams& p, BlockTx block_tx, GroupTx group_tx, bool prefilter) {
  const ScanParams scan = scan_params(p, block_tx.size());
  const HardThresholdSettings settings{p.coeff_weights, p.kaiser_window, p.sparse_count_threshold,
                                       prefilter, p.prefilter_factor * p.sigma};
  const std::vector<HardThresholdChannel> channels{
      {p.image, p.estimate, p.threshold_factor * p.sigma}};
  HardThresholdStage<BlockTx, GroupTx> stage(scan, settings, channels, block_tx, group_tx);
  stage.run();
}

}  // namespace

void cofil_thr(const ThrParams& p) {
  with_block_matrices(p, [&](auto tx) { run_thr(p, tx, HaarAlongGroup{}, false); });
}

void cofil_thr_thr2D(const ThrParams& p) {
  with_block_matrices(p, [&](auto tx) { run_thr(p, tx, HaarAlongGroup{}, true); });
}

void cofil_thr_any1D(const ThrParams& p) {
  with_block_matrices(p, [&](auto tx) { run_thr(p, tx, group_matrices(p), false); });
}

void cofil_thr_any1D_thr2D(const ThrParams& p) {
  with_block_matrices(p, [&](auto tx) { run_thr(p, tx, group_matrices(p), true); });
}

void cofil_thr_8_bior15(const ThrParams& p) {
  run_thr(p, Bior15BlockTransform{}, HaarAlongGroup{}, false);
}

void cofil_HT(const ThrParams& p, bool group_cells_empty, bool fast8_selected) {
  // -0 and +0 both count as no prefilter; NaN counts as a prefilter.
  if (p.prefilter_factor == 0.0f) {
    if (!group_cells_empty)
      cofil_thr_any1D(p);
    else if (fast8_selected)
      cofil_thr_8_bior15(p);
    else
      cofil_thr(p);
  } else {
    if (!group_cells_empty)
      cofil_thr_any1D_thr2D(p);
    else
      cofil_thr_thr2D(p);
  }
}

}  // namespace cofil
