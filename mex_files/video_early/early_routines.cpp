// The early video stages' variants as thin entries into the temporal engine.
#include "early_routines.h"

#include "variant_support.h"
#include "video_stages.h"

namespace cofil::video {

namespace {

// Routes the two early stages, hard thresholding and Wiener, to variants of the shared temporal
// engine. A select function turns the settings into a variant, and the matching run function turns
// that variant into one entry call. The entries differ just in the block size fixed at compile
// time, the source of the block transform and the transform along the group, and they all pass
// these same matching rules. No entry compares its variant with the parameters, so the variant has
// to be selected from the settings that p carries.
const MatchRules kEarlyRules{true};

}  // namespace

// The caller's group matrices take precedence over everything else: once cells are given, the
// block transform is not examined, and size 7 or 9 gets any1D rather than its own matrix variant.
// Without cells, size 7 gives matrix_7 and size 6, which has no entry here, gives general.
EarlyThrVariant select_thr_video6ME_ONE(bool group_cells_empty, int block_size, const float* T) {
  if (!group_cells_empty)
    return block_size == 8 ? EarlyThrVariant::any1D_8 : EarlyThrVariant::any1D;
  if (block_size == 8) {
    const float print = bior15_print(T);
    // The two-level print is tested first, so a matrix near both prints would run the two-level
    // form. One near neither still gets the fixed size 8, but with the caller's own matrices.
    if (near_print(print, kBior15TwoLevelPrint)) return EarlyThrVariant::bior15_2level_8;
    if (near_print(print, kBior15Print)) return EarlyThrVariant::bior15_8;
    return EarlyThrVariant::matrix_8;
  }
  if (block_size == 7) return EarlyThrVariant::matrix_7;
  if (block_size == 9) return EarlyThrVariant::matrix_9;
  return EarlyThrVariant::general;
}

// The fixed sizes differ from the thresholding stage: with cells it is 6 that has its own variant,
// not 8, and without cells size 9 falls through to general.
EarlyWienerVariant select_wiener_video6ME_ONE(bool group_cells_empty, int block_size,
                                              const float* T) {
  if (!group_cells_empty)
    return block_size == 6 ? EarlyWienerVariant::any1D_6 : EarlyWienerVariant::any1D;
  if (block_size == 8)
    return near_print(dct_print(T), kDctPrint) ? EarlyWienerVariant::dct_8
                                               : EarlyWienerVariant::matrix_8;
  if (block_size == 6) return EarlyWienerVariant::matrix_6;
  if (block_size == 7) return EarlyWienerVariant::matrix_7;
  return EarlyWienerVariant::general;
}

// The two bior15 entries build their block transform without the caller's matrices; the other
// variants go through caller_block_matrices. A new variant with a built-in transform has to be
// excluded here too.
bool uses_inv_block_transform(EarlyThrVariant v) {
  return v != EarlyThrVariant::bior15_2level_8 && v != EarlyThrVariant::bior15_8;
}
bool uses_inv_block_transform(EarlyWienerVariant v) { return v != EarlyWienerVariant::dct_8; }

// There is no default case, so a value outside the enumerators runs nothing, and a new enumerator
// needs its own case here.
void run_thr_video6ME_ONE_variant(EarlyThrVariant v, const VideoParams& p) {
  switch (v) {
    case EarlyThrVariant::any1D_8:
      return cofil_thr_video6ME_ONE_any1D_8(p);
    case EarlyThrVariant::any1D:
      return cofil_thr_video6ME_ONE_any1D(p);
    case EarlyThrVariant::bior15_2level_8:
      return cofil_thr_video6ME_ONE_8_bior15_2level(p);
    case EarlyThrVariant::bior15_8:
      return cofil_thr_video6ME_ONE_8_bior15(p);
    case EarlyThrVariant::matrix_8:
      return cofil_thr_video6ME_ONE_8(p);
    case EarlyThrVariant::matrix_7:
      return cofil_thr_video6ME_ONE_7(p);
    case EarlyThrVariant::matrix_9:
      return cofil_thr_video6ME_ONE_9(p);
    case EarlyThrVariant::general:
      return cofil_thr_video6ME_ONE(p);
  }
}

void run_wiener_video6ME_ONE_variant(EarlyWienerVariant v, const VideoParams& p) {
  switch (v) {
    case EarlyWienerVariant::any1D:
      return cofil_wiener_video6ME_ONE_any1D(p);
    case EarlyWienerVariant::any1D_6:
      return cofil_wiener_video6ME_ONE_any1D_6(p);
    case EarlyWienerVariant::dct_8:
      return cofil_wiener_video6ME_ONE_8_dct(p);
    case EarlyWienerVariant::matrix_8:
      return cofil_wiener_video6ME_ONE_8(p);
    case EarlyWienerVariant::matrix_6:
      return cofil_wiener_video6ME_ONE_6(p);
    case EarlyWienerVariant::matrix_7:
      return cofil_wiener_video6ME_ONE_7(p);
    case EarlyWienerVariant::general:
      return cofil_wiener_video6ME_ONE(p);
  }
}

// The template argument 0 stands where selection has not pinned the block size; the numbered
// entries pass their size instead.
void cofil_thr_video6ME_ONE(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, caller_block_matrices<0>(p), HaarAlongGroup{});
}
void cofil_thr_video6ME_ONE_7(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, caller_block_matrices<7>(p), HaarAlongGroup{});
}
void cofil_thr_video6ME_ONE_9(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, caller_block_matrices<9>(p), HaarAlongGroup{});
}
void cofil_thr_video6ME_ONE_8(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, caller_block_matrices<8>(p), HaarAlongGroup{});
}
// Takes no block matrices from p, so it stands in for the caller's transform just when selection
// has matched the print.
void cofil_thr_video6ME_ONE_8_bior15(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, Bior15BlockTransform{}, HaarAlongGroup{});
}
void cofil_thr_video6ME_ONE_8_bior15_2level(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, Bior15L2BlockTransform{}, HaarAlongGroup{});
}
// Group matrices come from the caller here instead of the Haar transform, while the block size
// stays open.
void cofil_thr_video6ME_ONE_any1D(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, caller_block_matrices<0>(p), caller_group_matrices(p));
}
void cofil_thr_video6ME_ONE_any1D_8(const VideoParams& p) {
  run_hard_threshold_stage(p, kEarlyRules, caller_block_matrices<8>(p), caller_group_matrices(p));
}

void cofil_wiener_video6ME_ONE(const VideoParams& p) {
  run_wiener_stage(p, kEarlyRules, caller_block_matrices<0>(p), HaarAlongGroup{});
}
void cofil_wiener_video6ME_ONE_6(const VideoParams& p) {
  run_wiener_stage(p, kEarlyRules, caller_block_matrices<6>(p), HaarAlongGroup{});
}
void cofil_wiener_video6ME_ONE_7(const VideoParams& p) {
  run_wiener_stage(p, kEarlyRules, caller_block_matrices<7>(p), HaarAlongGroup{});
}
void cofil_wiener_video6ME_ONE_8(const VideoParams& p) {
  run_wiener_stage(p, kEarlyRules, caller_block_matrices<8>(p), HaarAlongGroup{});
}
// Selected for size 8 alone, after the caller's matrix matched the DCT print; any other 8 x 8
// matrix goes to the entry above.
void cofil_wiener_video6ME_ONE_8_dct(const VideoParams& p) {
  run_wiener_stage(p, kEarlyRules, Dct8BlockTransform{}, HaarAlongGroup{});
}
void cofil_wiener_video6ME_ONE_any1D(const VideoParams& p) {
  run_wiener_stage(p, kEarlyRules, caller_block_matrices<0>(p), caller_group_matrices(p));
}
void cofil_wiener_video6ME_ONE_any1D_6(const VideoParams& p) {
  run_wiener_stage(p, kEarlyRules, caller_block_matrices<6>(p), caller_group_matrices(p));
}

}  // namespace cofil::video
