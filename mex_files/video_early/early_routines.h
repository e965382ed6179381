// The variants of the two early video stages and the choice among them. They
// run the temporal engine of the video stages with the early matching bound
// (a frame's search is bounded by the threshold alone from its first
// candidate on) and their own table of fixed block sizes and transforms.
#pragma once

#include "video_params.h"

namespace cofil::video {

enum class EarlyThrVariant {
  any1D_8,
  any1D,
  bior15_2level_8,
  bior15_8,
  matrix_8,
  matrix_7,
  matrix_9,
  general
};
enum class EarlyWienerVariant { any1D, any1D_6, dct_8, matrix_8, matrix_6, matrix_7, general };

// fwd_block_transform is read (three elements) only for 8 x 8 blocks without cells.
EarlyThrVariant select_thr_video6ME_ONE(bool group_cells_empty, int block_size,
                                        const float* fwd_block_transform);
EarlyWienerVariant select_wiener_video6ME_ONE(bool group_cells_empty, int block_size,
                                              const float* fwd_block_transform);
bool uses_inv_block_transform(EarlyThrVariant v);
bool uses_inv_block_transform(EarlyWienerVariant v);

void run_thr_video6ME_ONE_variant(EarlyThrVariant v, const VideoParams& p);
void run_wiener_video6ME_ONE_variant(EarlyWienerVariant v, const VideoParams& p);

void cofil_thr_video6ME_ONE(const VideoParams& p);
void cofil_thr_video6ME_ONE_7(const VideoParams& p);
void cofil_thr_video6ME_ONE_9(const VideoParams& p);
void cofil_thr_video6ME_ONE_8(const VideoParams& p);
void cofil_thr_video6ME_ONE_8_bior15(const VideoParams& p);
void cofil_thr_video6ME_ONE_8_bior15_2level(const VideoParams& p);
void cofil_thr_video6ME_ONE_any1D(const VideoParams& p);
void cofil_thr_video6ME_ONE_any1D_8(const VideoParams& p);

void cofil_wiener_video6ME_ONE(const VideoParams& p);
void cofil_wiener_video6ME_ONE_6(const VideoParams& p);
void cofil_wiener_video6ME_ONE_7(const VideoParams& p);
void cofil_wiener_video6ME_ONE_8(const VideoParams& p);
void cofil_wiener_video6ME_ONE_8_dct(const VideoParams& p);
void cofil_wiener_video6ME_ONE_any1D(const VideoParams& p);
void cofil_wiener_video6ME_ONE_any1D_6(const VideoParams& p);

}  // namespace cofil::video
