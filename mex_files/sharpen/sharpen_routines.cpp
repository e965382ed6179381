// The sharpening routines: one stage template instantiated with the block
// transform, the transform along the group, the block-size forms and the
// matching each routine uses.
#include "sharpen_routines.h"

#include "routine_support.h"
#include "sharpen_stage.h"
#include "size_forms.h"

namespace cofil::sharpen {
namespace {

// Translates the flat parameter list into the stage's two structs and runs the stage once. A
// non-zero Forms::kSize overrides p.block_size, so fixed-size forms need a caller that has already
// matched the size, as sharpen_variant does.
template <class Forms, class BlockTx, class GroupTx>
void run(const SharpenParams& p, BlockTx block_tx, GroupTx group_tx, bool prefilter) {
  // Filled by position, in an order unlike that of SharpenParams; swapping two int fields would
  // still compile.
  const WalkParams walk{p.M,
                        p.N,
                        Forms::kSize ? Forms::kSize : p.block_size,
                        p.max_group_size,
                        p.step,
                        p.search_radius,
                        p.predict_radius,
                        p.full_search_period,
                        p.match_threshold,
                        p.skip_grouped};
  // Both thresholds scale with sigma. The prefilter flag is passed separately because sigma = 0
  // makes its threshold 0 while matching must still use the sparse lists.
  const FilterParams filter{p.noisy,
                            p.estimate,
                            p.threshold_factor * p.sigma,
                            p.sharpen_exponent,
                            p.sparse_count_threshold,
                            p.coeff_weights,
                            p.kaiser_window,
                            prefilter,
                            p.prefilter_factor * p.sigma};
  SharpenStage<BlockTx, GroupTx, Forms> stage(walk, filter, block_tx, group_tx);
  stage.run();
}

}  // namespace

// Haar groups scale the threshold by level: for K = 8, positions 0-1 use factor 1, 2-3
// coeff_weights[3] and 4-7 coeff_weights[7].
void cofil_thr_sharpen_var(const SharpenParams& p) {
  run<GeneralForms>(p, block_matrices<0>(p), HaarAlongGroup{}, false);
}

void cofil_thr_sharpen_var_7(const SharpenParams& p) {
  run<Size7Forms>(p, block_matrices<7>(p), HaarAlongGroup{}, false);
}

void cofil_thr_sharpen_var_8(const SharpenParams& p) {
  run<Size8Forms>(p, block_matrices<8>(p), HaarAlongGroup{}, false);
}

// The block transform takes nothing from p, so the caller's block matrices go unread.
void cofil_thr_sharpen_var_8_bior15(const SharpenParams& p) {
  run<Size8Forms>(p, Bior15BlockTransform{}, HaarAlongGroup{}, false);
}

void cofil_thr_sharpen_var_8_bior15_2level(const SharpenParams& p) {
  run<Size8Forms>(p, Bior15L2BlockTransform{}, HaarAlongGroup{}, false);
}

// Matrices along the group switch the level factors off: one threshold per coefficient holds for
// the whole group.
void cofil_thr_sharpen_var_any1D(const SharpenParams& p) {
  run<GeneralForms>(p, block_matrices<0>(p), group_matrices(p), false);
}

void cofil_thr_sharpen_var_any1D_8(const SharpenParams& p) {
  run<Size8Forms>(p, block_matrices<8>(p), group_matrices(p), false);
}

// With true, candidates are compared one by one through sparse lists, as batched() then returns
// false.
void cofil_thr_sharpen_var_thr2D(const SharpenParams& p) {
  run<GeneralForms>(p, block_matrices<0>(p), HaarAlongGroup{}, true);
}

void cofil_thr_sharpen_var_thr2D_8(const SharpenParams& p) {
  run<Size8Forms>(p, block_matrices<8>(p), HaarAlongGroup{}, true);
}

void cofil_thr_sharpen_var_any1D_thr2D(const SharpenParams& p) {
  run<GeneralForms>(p, block_matrices<0>(p), group_matrices(p), true);
}

void cofil_thr_sharpen_var_any1D_thr2D_8(const SharpenParams& p) {
  run<Size8Forms>(p, block_matrices<8>(p), group_matrices(p), true);
}

}  // namespace cofil::sharpen
