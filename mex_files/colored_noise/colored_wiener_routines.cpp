// The coloured-noise Wiener routines: one engine, instantiated with the block
// transform, the transform along the group and the block size each fixes.
#include "colored_wiener_routines.h"

#include "engine/block_transforms.h"
#include "engine/colored_match_bound.h"
#include "engine/colored_wiener_stage.h"
#include "engine/group_transforms.h"

namespace cofil {
namespace {

template <class BlockTx, class GroupTx>
void run(const ColoredWienerParams& p, BlockTx block_tx, GroupTx group_tx) {
  const ScanParams scan{p.M,
                        p.N,
                        block_tx.size(),
                        p.max_group_size,
                        p.step,
                        p.ring_rows,
                        p.predict_radius,
                        p.full_search_period,
                        colored_match_threshold(p.match_threshold)};
  const ColoredWienerSettings settings{p.noisy,       p.basic_estimate, p.estimate,
                                       p.coeff_sigma, p.kaiser_window,  p.wiener_cut_factor};
  ColoredWienerStage<BlockTx, GroupTx> stage(scan, settings, block_tx, group_tx);
  stage.run();
}

template <int kN>
MatrixBlockTransformOf<kN> matrices(const ColoredWienerParams& p) {
  return MatrixBlockTransformOf<kN>(p.block_size, p.fwd_block_transform, p.inv_block_transform);
}

template <int kN>
void haar(const ColoredWienerParams& p) {
  run(p, matrices<kN>(p), HaarAlongGroup{});
}

template <int kN>
void cells(const ColoredWienerParams& p) {
  run(p, matrices<kN>(p), MatrixAlongGroup{p.fwd_group_tables, p.inv_group_tables});
}

}  // namespace

void cofil_wiener_colored_noise(const ColoredWienerParams& p) { haar<0>(p); }
void cofil_wiener_colored_noise_8(const ColoredWienerParams& p) { haar<8>(p); }
void cofil_wiener_colored_noise_9(const ColoredWienerParams& p) { haar<9>(p); }
void cofil_wiener_colored_noise_10(const ColoredWienerParams& p) { haar<10>(p); }
void cofil_wiener_colored_noise_11(const ColoredWienerParams& p) { haar<11>(p); }

void cofil_wiener_colored_noise_8_dct(const ColoredWienerParams& p) {
  run(p, Dct8BlockTransform{}, HaarAlongGroup{});
}

void cofil_wiener_colored_noise_any1D(const ColoredWienerParams& p) { cells<0>(p); }
void cofil_wiener_colored_noise_any1D_8(const ColoredWienerParams& p) { cells<8>(p); }
void cofil_wiener_colored_noise_any1D_11(const ColoredWienerParams& p) { cells<11>(p); }

ColoredWienerRoutine select_wiener_colored_noise(const ColoredWienerParams& p,
                                                 bool group_cells_empty, bool names_dct) {
  const int n = p.block_size;
  if (!group_cells_empty) {
    if (n == 8) return cofil_wiener_colored_noise_any1D_8;
    if (n == 11) return cofil_wiener_colored_noise_any1D_11;
    return cofil_wiener_colored_noise_any1D;
  }
  switch (n) {
    case 8:
      return names_dct ? cofil_wiener_colored_noise_8_dct : cofil_wiener_colored_noise_8;
    case 9:
      return cofil_wiener_colored_noise_9;
    case 10:
      return cofil_wiener_colored_noise_10;
    case 11:
      return cofil_wiener_colored_noise_11;
    default:
      return cofil_wiener_colored_noise;
  }
}

}  // namespace cofil
