// The grayscale Wiener routines: one engine, instantiated with the block
// transform and the transform along the group they use.
#include "wiener_routines.h"

#include "engine/block_transforms.h"
#include "engine/group_transforms.h"
#include "engine/wiener_stage.h"

namespace cofil {
namespace {

template <class BlockTx, class GroupTx>
void run_wiener(const WienerParams& p, BlockTx block_tx, GroupTx group_tx) {
  const ScanParams scan{p.M,
                        p.N,
                        block_tx.size(),
                        p.max_group_size,
                        p.step,
                        p.ring_rows,
                        p.predict_radius,
                        p.full_search_period,
                        p.match_threshold};
  const std::vector<WienerChannel> channels{
      {p.noisy, p.basic_estimate, p.estimate, p.sigma * p.sigma}};
  WienerStage<BlockTx, GroupTx> stage(scan, p.kaiser_window, channels, false, block_tx, group_tx);
  stage.run();
}

MatrixBlockTransform matrices(const WienerParams& p) {
  return MatrixBlockTransform(p.block_size, p.fwd_block_transform, p.inv_block_transform);
}

}  // namespace

void cofil_wiener(const WienerParams& p) { run_wiener(p, matrices(p), HaarAlongGroup{}); }

void cofil_wiener_any1D(const WienerParams& p) {
  run_wiener(p, matrices(p), MatrixAlongGroup{p.fwd_group_tables, p.inv_group_tables});
}

void cofil_wiener_8_dct(const WienerParams& p) {
  run_wiener(p, Dct8BlockTransform{}, HaarAlongGroup{});
}

void cofil_WIE(const WienerParams& p, bool group_cells_empty, bool fast8_selected) {
  if (!group_cells_empty)
    cofil_wiener_any1D(p);
  else if (fast8_selected)
    cofil_wiener_8_dct(p);
  else
    cofil_wiener(p);
}

}  // namespace cofil
