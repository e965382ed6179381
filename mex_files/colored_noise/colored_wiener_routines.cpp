// The coloured-noise Wiener routines: one engine, instantiated with the block
// transform, the transform along the group and the block size each fixes.
#include "colored_wiener_routines.h"

#include "engine/colored_match_bound.h"
#include "engine/colored_wiener_stage.h"
#include "routine_support.h"

namespace cofil {
namespace {

// Builds the stage for one pair of transform types and runs it to the end; the result goes out
// through p.estimate.
template <class BlockTx, class GroupTx>
void run(const ColoredWienerParams& p, BlockTx block_tx, GroupTx group_tx) {
  // The size comes from the transform object, so scan and transform agree on it, also for the DCT
  // type that is built without p.
  ScanParams scan = scan_params(p, block_tx.size());
  scan.match_threshold = colored_match_threshold(p.match_threshold);
  // Positional initialisation: noisy is double but both estimates are float pointers, and the
  // order must match ColoredWienerSettings.
  const ColoredWienerSettings settings{p.noisy,       p.basic_estimate, p.estimate,
                                       p.coeff_sigma, p.kaiser_window,  p.wiener_cut_factor};
  ColoredWienerStage<BlockTx, GroupTx> stage(scan, settings, block_tx, group_tx);
  stage.run();
}

template <int kN>
void haar(const ColoredWienerParams& p) {
  run(p, block_matrices<kN>(p), HaarAlongGroup{});
}

// Takes the transform along the group from the tables in p, so those must be set before the call,
// unlike for haar.
template <int kN>
void cells(const ColoredWienerParams& p) {
  run(p, block_matrices<kN>(p), group_matrices(p));
}

}  // namespace

void cofil_wiener_colored_noise(const ColoredWienerParams& p) { haar<0>(p); }
void cofil_wiener_colored_noise_8(const ColoredWienerParams& p) { haar<8>(p); }
void cofil_wiener_colored_noise_9(const ColoredWienerParams& p) { haar<9>(p); }
void cofil_wiener_colored_noise_10(const ColoredWienerParams& p) { haar<10>(p); }
void cofil_wiener_colored_noise_11(const ColoredWienerParams& p) { haar<11>(p); }

// Ignores the matrices in p for the block transform, hence chosen only when names_dct is true.
void cofil_wiener_colored_noise_8_dct(const ColoredWienerParams& p) {
  run(p, Dct8BlockTransform{}, HaarAlongGroup{});
}

void cofil_wiener_colored_noise_any1D(const ColoredWienerParams& p) { cells<0>(p); }
void cofil_wiener_colored_noise_any1D_8(const ColoredWienerParams& p) { cells<8>(p); }
void cofil_wiener_colored_noise_any1D_11(const ColoredWienerParams& p) { cells<11>(p); }

// Cells are tested first, so names_dct has no effect when they are given. Size 9 with cells gets
// the general any1D routine, without cells the fixed _9 one; size 12 gets a general routine either
// way.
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
