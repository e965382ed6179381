// The variants of the two video stages and the choice among them. Every
// variant runs the same temporal engine; they differ only in their transforms.
#pragma once

#include "video_params.h"

namespace cofil::video {

enum class ThrVideoVariant { any1D, bior15_8, matrix_8, general };
enum class WienerVideoVariant { any1D, dct_8, matrix_7, general };

// fwd_block_transform is read (three elements) only for 8 x 8 blocks without cells.
ThrVideoVariant select_thr_video(bool group_cells_empty, int block_size,
                                 const float* fwd_block_transform);
WienerVideoVariant select_wiener_video(bool group_cells_empty, int block_size,
                                       const float* fwd_block_transform);
// Whether the variant multiplies by inv_block_transform.
bool uses_inv_block_transform(ThrVideoVariant v);
bool uses_inv_block_transform(WienerVideoVariant v);

void run_thr_video_variant(ThrVideoVariant v, const VideoParams& p);
void run_wiener_video_variant(WienerVideoVariant v, const VideoParams& p);

void cofil_thr_video(const VideoParams& p);
void cofil_thr_video_8(const VideoParams& p);
void cofil_thr_video_8_bior15(const VideoParams& p);
void cofil_thr_video_any1D(const VideoParams& p);

void cofil_wiener_video(const VideoParams& p);
void cofil_wiener_video_7(const VideoParams& p);
void cofil_wiener_video_8_dct(const VideoParams& p);
void cofil_wiener_video_any1D(const VideoParams& p);

}  // namespace cofil::video
