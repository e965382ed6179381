// The coloured-noise hard-thresholding routines: one engine, instantiated with
// the block transform, the transform along the group, the matching and the
// block size each routine fixes.
#include "colored_thr_routines.h"

#include "engine/colored_threshold_stage.h"
#include "routine_support.h"

namespace cofil {
namespace {

// Common path of the routines below: the two transform types select the engine instance at compile
// time, while sparse_lists is an ordinary run-time setting of it.
template <class BlockTx, class GroupTx>
void run(const ColoredThrParams& p, BlockTx block_tx, GroupTx group_tx, bool sparse_lists) {
  ScanParams scan = scan_params(p, block_tx.size());
  // Replaces the threshold in the scan settings, and must do so before the stage is constructed
  // from them.
  scan.match_threshold = colored_match_threshold(p.match_threshold);
  // Filled by position, so the order here must follow the fields of ColoredThresholdSettings. The
  // last value folds factor and scale into one number: factor 2 with scale 25 gives 50, and a
  // factor of 0 gives 0 whatever the finite scale.
  const ColoredThresholdSettings settings{p.noisy,
                                          p.estimate,
                                          p.coeff_sigma,
                                          p.kaiser_window,
                                          p.threshold_factor,
                                          p.sparse_count_threshold,
                                          sparse_lists,
                                          p.prefilter_factor * p.prefilter_scale};
  ColoredThresholdStage<BlockTx, GroupTx> stage(scan, settings, block_tx, group_tx);
  stage.run();
}

// kN is the block size fixed at compile time; 0 stands for the general routine, which takes the
// size from p.
template <int kN>
void haar_full(const ColoredThrParams& p) {
  run(p, block_matrices<kN>(p), HaarAlongGroup{}, false);
}

template <int kN>
void haar_lists(const ColoredThrParams& p) {
  run(p, block_matrices<kN>(p), HaarAlongGroup{}, true);
}

// Sparse lists are on even when prefilter_factor is 0, so a call with group cells has no
// full-transform variant.
template <int kN>
void cells_lists(const ColoredThrParams& p) {
  run(p, block_matrices<kN>(p), group_matrices(p), true);
}

}  // namespace

void cofil_thr_colored_noise(const ColoredThrParams& p) { haar_full<0>(p); }
void cofil_thr_colored_noise_7(const ColoredThrParams& p) { haar_full<7>(p); }
void cofil_thr_colored_noise_8(const ColoredThrParams& p) { haar_full<8>(p); }
void cofil_thr_colored_noise_9(const ColoredThrParams& p) { haar_full<9>(p); }
void cofil_thr_colored_noise_10(const ColoredThrParams& p) { haar_full<10>(p); }
void cofil_thr_colored_noise_11(const ColoredThrParams& p) { haar_full<11>(p); }
void cofil_thr_colored_noise_13(const ColoredThrParams& p) { haar_full<13>(p); }

// The transform object is built without p, so the caller's block matrices do not reach it. The
// result fits the call only if those matrices are the named transform, which
// select_thr_colored_noise takes from the fingerprints.
void cofil_thr_colored_noise_8_bior15_2level(const ColoredThrParams& p) {
  run(p, Bior15L2BlockTransform{}, HaarAlongGroup{}, false);
}

void cofil_thr_colored_noise_8_bior15(const ColoredThrParams& p) {
  run(p, Bior15BlockTransform{}, HaarAlongGroup{}, false);
}

void cofil_thr_colored_noise_thr2D(const ColoredThrParams& p) { haar_lists<0>(p); }
void cofil_thr_colored_noise_thr2D_11(const ColoredThrParams& p) { haar_lists<11>(p); }
void cofil_thr_colored_noise_thr2D_12(const ColoredThrParams& p) { haar_lists<12>(p); }
void cofil_thr_colored_noise_thr2D_13(const ColoredThrParams& p) { haar_lists<13>(p); }

void cofil_thr_colored_noise_any1D_thr2D(const ColoredThrParams& p) { cells_lists<0>(p); }
void cofil_thr_colored_noise_any1D_thr2D_8(const ColoredThrParams& p) { cells_lists<8>(p); }

// Group cells take precedence over the prefilter, and the prefilter over the transform
// fingerprints. Each level has its own set of fixed sizes: size 12 gets a fixed copy only with the
// prefilter, sizes 7 to 10 only without it, when there are no cells. Other sizes fall back to the
// general routine of the same level, so adding a fixed copy means adding its case here as well.
ColoredThrRoutine select_thr_colored_noise(const ColoredThrParams& p, bool group_cells_empty,
                                           const Bior15Fingerprints& named) {
  const int n = p.block_size;
  // -0 counts as zero; NaN as a prefilter.
  const bool prefilter = p.prefilter_factor != 0.0f;
  if (!group_cells_empty)
    return n == 8 ? cofil_thr_colored_noise_any1D_thr2D_8 : cofil_thr_colored_noise_any1D_thr2D;
  if (prefilter) {
    switch (n) {
      case 11:
        return cofil_thr_colored_noise_thr2D_11;
      case 12:
        return cofil_thr_colored_noise_thr2D_12;
      case 13:
        return cofil_thr_colored_noise_thr2D_13;
      default:
        return cofil_thr_colored_noise_thr2D;
    }
  }
  switch (n) {
    case 7:
      return cofil_thr_colored_noise_7;
    case 8:
      // If both flags are set, the two-level transform wins; with neither, the matrices from p are
      // used.
      if (named.two_level) return cofil_thr_colored_noise_8_bior15_2level;
      if (named.three_level) return cofil_thr_colored_noise_8_bior15;
      return cofil_thr_colored_noise_8;
    case 9:
      return cofil_thr_colored_noise_9;
    case 10:
      return cofil_thr_colored_noise_10;
    case 11:
      return cofil_thr_colored_noise_11;
    case 13:
      return cofil_thr_colored_noise_13;
    default:
      return cofil_thr_colored_noise;
  }
}

}  // namespace cofil
