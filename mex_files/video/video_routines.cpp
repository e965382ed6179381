// The video stages' variants as thin entries into the temporal engine.
#include "video_routines.h"

#include "variant_support.h"
#include "video_stages.h"

namespace cofil::video {

namespace {

// Every entry below passes these defaults, with bound_starts_at_threshold false, so the variants
// of a stage differ in their transforms alone.
const MatchRules kRules{};

}  // namespace

// The order of the tests matters: filled cells win over any block size, and T is read only once
// block_size is 8, when index 49 lies within its 64 elements.
ThrVideoVariant select_thr_video(bool group_cells_empty, int block_size, const float* T) {
  if (!group_cells_empty) return ThrVideoVariant::any1D;
  if (block_size != 8) return ThrVideoVariant::general;
  // A sum of 0.2040 is about 0.0004 from the print and picks bior15_8; 0.2050 is about 0.0014 away
  // and picks matrix_8.
  return near_print(bior15_print(T), kBior15Print) ? ThrVideoVariant::bior15_8
                                                   : ThrVideoVariant::matrix_8;
}

WienerVideoVariant select_wiener_video(bool group_cells_empty, int block_size, const float* T) {
  if (!group_cells_empty) return WienerVideoVariant::any1D;
  // An 8 x 8 transform that misses the DCT print goes to general, which takes its size at run
  // time; only 7 has a fixed-size matrix variant here.
  if (block_size == 8)
    return near_print(dct_print(T), kDctPrint) ? WienerVideoVariant::dct_8
                                               : WienerVideoVariant::general;
  if (block_size == 7) return WienerVideoVariant::matrix_7;
  return WienerVideoVariant::general;
}

// Must agree with the entries below: the gateway sets inv_block_transform only on true, so a
// variant built on caller_block_matrices would otherwise multiply through a null pointer.
bool uses_inv_block_transform(ThrVideoVariant v) { return v != ThrVideoVariant::bior15_8; }
bool uses_inv_block_transform(WienerVideoVariant v) { return v != WienerVideoVariant::dct_8; }

void run_thr_video_variant(ThrVideoVariant v, const VideoParams& p) {
  switch (v) {
    case ThrVideoVariant::any1D:
      return cofil_thr_video_any1D(p);
    case ThrVideoVariant::bior15_8:
      return cofil_thr_video_8_bior15(p);
    case ThrVideoVariant::matrix_8:
      return cofil_thr_video_8(p);
    case ThrVideoVariant::general:
      return cofil_thr_video(p);
  }
}

void run_wiener_video_variant(WienerVideoVariant v, const VideoParams& p) {
  switch (v) {
    case WienerVideoVariant::any1D:
      return cofil_wiener_video_any1D(p);
    case WienerVideoVariant::dct_8:
      return cofil_wiener_video_8_dct(p);
    case WienerVideoVariant::matrix_7:
      return cofil_wiener_video_7(p);
    case WienerVideoVariant::general:
      return cofil_wiener_video(p);
  }
}

void cofil_thr_video(const VideoParams& p) {
  run_hard_threshold_stage(p, kRules, caller_block_matrices<0>(p), HaarAlongGroup{});
}
// The 8 replaces p.block_size, so this entry is valid only for 8 x 8 blocks.
void cofil_thr_video_8(const VideoParams& p) {
  run_hard_threshold_stage(p, kRules, caller_block_matrices<8>(p), HaarAlongGroup{});
}
void cofil_thr_video_8_bior15(const VideoParams& p) {
  run_hard_threshold_stage(p, kRules, Bior15BlockTransform{}, HaarAlongGroup{});
}
// Needs the group tables, which stay null when the cells are empty.
void cofil_thr_video_any1D(const VideoParams& p) {
  run_hard_threshold_stage(p, kRules, caller_block_matrices<0>(p), caller_group_matrices(p));
}

void cofil_wiener_video(const VideoParams& p) {
  run_wiener_stage(p, kRules, caller_block_matrices<0>(p), HaarAlongGroup{});
}
void cofil_wiener_video_7(const VideoParams& p) {
  run_wiener_stage(p, kRules, caller_block_matrices<7>(p), HaarAlongGroup{});
}
void cofil_wiener_video_8_dct(const VideoParams& p) {
  run_wiener_stage(p, kRules, Dct8BlockTransform{}, HaarAlongGroup{});
}
void cofil_wiener_video_any1D(const VideoParams& p) {
  run_wiener_stage(p, kRules, caller_block_matrices<0>(p), caller_group_matrices(p));
}

}  // namespace cofil::video
