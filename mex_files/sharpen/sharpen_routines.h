// The sharpening stage's routines and the choice among them. Every routine
// takes the same parameter list and computes the same method; they differ in
// the 2-D transform (caller's matrices or a fixed 8-point biorthogonal 1.5
// form), the transform along the group (Haar or caller's matrices), loops with
// the block size 7 or 8 built in, and matching on full spectra or sparse lists.
#pragma once

namespace cofil::sharpen {

struct SharpenParams {
  const double* noisy;  // M x N, column-major
  float* estimate;      // M x N, written
  int M;
  int N;
  int step;
  int block_size;
  int max_group_size;
  float prefilter_factor;
  float threshold_factor;
  float match_threshold;
  int search_radius;
  float sigma;
  int sparse_count_threshold;
  const float* fwd_block_transform;      // column-major
  const float* inv_block_transform;      // column-major
  const float* const* fwd_group_tables;  // entry K - 1: K x K, column-major
  const float* const* inv_group_tables;
  const float* coeff_weights;
  const double* kaiser_window;
  int predict_radius;
  int full_search_period;
  float sharpen_exponent;
  bool skip_grouped;
};

void cofil_thr_sharpen_var(const SharpenParams& p);
void cofil_thr_sharpen_var_7(const SharpenParams& p);
void cofil_thr_sharpen_var_8(const SharpenParams& p);
void cofil_thr_sharpen_var_8_bior15(const SharpenParams& p);
void cofil_thr_sharpen_var_8_bior15_2level(const SharpenParams& p);
void cofil_thr_sharpen_var_any1D(const SharpenParams& p);
void cofil_thr_sharpen_var_any1D_8(const SharpenParams& p);
void cofil_thr_sharpen_var_thr2D(const SharpenParams& p);
void cofil_thr_sharpen_var_thr2D_8(const SharpenParams& p);
void cofil_thr_sharpen_var_any1D_thr2D(const SharpenParams& p);
void cofil_thr_sharpen_var_any1D_thr2D_8(const SharpenParams& p);

enum class SharpenVariant {
  kGeneral,
  kSize7,
  kSize8,
  kBior15,
  kBior15TwoLevel,
  kAny1D,
  kAny1D8,
  kThr2D,
  kThr2D8,
  kAny1DThr2D,
  kAny1DThr2D8,
};

// The routine for this call. The transform's elements are read only for
// 8 x 8 blocks without prefilter or group cells (its fingerprint, elements 2,
// 11 and 49).
SharpenVariant sharpen_variant(int block_size, float prefilter_factor, bool group_cells_empty,
                               const float* fwd_block_transform);

// Whether the variant ignores the caller's block matrices.
bool uses_fixed_block_transform(SharpenVariant v);

void run_sharpen_variant(SharpenVariant v, const SharpenParams& p);

}  // namespace cofil::sharpen
