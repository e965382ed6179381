// The grayscale Wiener routines: one engine, instantiated with the block
// transform and the transform along the group they use.
#include "wiener_routines.h"

#include "engine/wiener_stage.h"
#include "routine_support.h"

namespace cofil {
namespace {

template <class BlockTx, class GroupTx>
void run_wiener(const WienerParams& p, BlockTx block_tx, GroupTx group_tx) {
  const ScanParams scan = scan_params(p, block_tx.size());
  // The channel carries sigma squared: a sigma of 5 enters the stage as 25.
  const std::vector<WienerChannel> channels{
      {p.noisy, p.basic_estimate, p.estimate, p.sigma * p.sigma}};
  WienerStage<BlockTx, GroupTx> stage(scan, p.kaiser_window, channels, false, block_tx, group_tx);
  stage.run();
}

}  // namespace

void cofil_wiener(const WienerParams& p) {
  // The generic lambda instantiates run_wiener for whichever transform type with_block_matrices
  // passes in.
  with_block_matrices(p, [&](auto tx) { run_wiener(p, tx, HaarAlongGroup{}); });
}

void cofil_wiener_any1D(const WienerParams& p) {
  with_block_matrices(p, [&](auto tx) { run_wiener(p, tx, group_matrices(p)); });
}

// Bypasses with_block_matrices; the size given to scan_params comes from Dct8BlockTransform
// itself.
void cofil_wiener_8_dct(const WienerParams& p) {
  run_wiener(p, Dct8BlockTransform{}, HaarAlongGroup{});
}

// Non-empty group cells take precedence and fast8_selected is then ignored, because
// cofil_wiener_8_dct has HaarAlongGroup fixed as its group transform.
void cofil_WIE(const WienerParams& p, bool group_cells_empty, bool fast8_selected) {
  if (!group_cells_empty)
    cofil_wiener_any1D(p);
  else if (fast8_selected)
    cofil_wiener_8_dct(p);
  else
    cofil_wiener(p);
}

}  // namespace cofil
