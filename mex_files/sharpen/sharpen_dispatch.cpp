// Which sharpening routine runs: chosen once per call from the prefilter
// factor, the presence of group cells, the block size and, for 8 x 8 blocks,
// the fingerprint of the forward transform.
#include <cmath>

#include "sharpen_routines.h"

namespace cofil::sharpen {
namespace {

constexpr float kBior15TwoLevelPrint = 1.222225f;
constexpr float kBior15Print = 0.20358169f;
constexpr float kPrintTolerance = 0.001f;

// Strictly within the tolerance; a NaN sum is never near.
bool near(float sum, float constant) { return std::fabs(sum - constant) < kPrintTolerance; }

}  // namespace

SharpenVariant sharpen_variant(int block_size, float prefilter_factor, bool group_cells_empty,
                               const float* T) {
  // Either zero means no prefilter; a NaN factor prefilters.
  if (prefilter_factor == 0.0f) {
    if (!group_cells_empty)
      return block_size == 8 ? SharpenVariant::kAny1D8 : SharpenVariant::kAny1D;
    if (block_size == 7) return SharpenVariant::kSize7;
    if (block_size != 8) return SharpenVariant::kGeneral;
    const float print = (T[2] + T[11]) + T[49];
    if (near(print, kBior15TwoLevelPrint)) return SharpenVariant::kBior15TwoLevel;
    if (near(print, kBior15Print)) return SharpenVariant::kBior15;
    return SharpenVariant::kSize8;
  }
  if (group_cells_empty) return block_size == 8 ? SharpenVariant::kThr2D8 : SharpenVariant::kThr2D;
  return block_size == 8 ? SharpenVariant::kAny1DThr2D8 : SharpenVariant::kAny1DThr2D;
}

bool uses_fixed_block_transform(SharpenVariant v) {
  return v == SharpenVariant::kBior15 || v == SharpenVariant::kBior15TwoLevel;
}

void run_sharpen_variant(SharpenVariant v, const SharpenParams& p) {
  switch (v) {
    case SharpenVariant::kGeneral:
      return cofil_thr_sharpen_var(p);
    case SharpenVariant::kSize7:
      return cofil_thr_sharpen_var_7(p);
    case SharpenVariant::kSize8:
      return cofil_thr_sharpen_var_8(p);
    case SharpenVariant::kBior15:
      return cofil_thr_sharpen_var_8_bior15(p);
    case SharpenVariant::kBior15TwoLevel:
      return cofil_thr_sharpen_var_8_bior15_2level(p);
    case SharpenVariant::kAny1D:
      return cofil_thr_sharpen_var_any1D(p);
    case SharpenVariant::kAny1D8:
      return cofil_thr_sharpen_var_any1D_8(p);
    case SharpenVariant::kThr2D:
      return cofil_thr_sharpen_var_thr2D(p);
    case SharpenVariant::kThr2D8:
      return cofil_thr_sharpen_var_thr2D_8(p);
    case SharpenVariant::kAny1DThr2D:
      return cofil_thr_sharpen_var_any1D_thr2D(p);
    case SharpenVariant::kAny1DThr2D8:
      return cofil_thr_sharpen_var_any1D_thr2D_8(p);
  }
}

}  // namespace cofil::sharpen
