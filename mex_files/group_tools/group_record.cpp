// Gathering, the 3-D transform pair and scattering of one group. MATLAB
// matrices are column-major; the kernels see a column-major matrix passed
// with a row step of its column length as its transpose.
#include "group_record.h"

#include "buffer_size.h"
#include "haar1d.h"
#include "kernel_set.h"

namespace cofil::group_tools {
namespace ks = kernels;

int group_length(const GroupGeometry& geometry, int g) {
  // The group number is widened before the multiplication because g * d can exceed an int for a
  // large table.
  const std::int32_t* column = geometry.table + static_cast<std::ptrdiff_t>(g) * geometry.d;
  int k = 0;
  while (k < geometry.d && column[k] != 0) ++k;
  if (geometry.pow2_groups && k > 0) {
    // Finds the largest power of two not above k. For k = 6 the limit is 3, so p goes 1, 2, 4 and
    // stops at 4; for k = 8 the limit is 4 and p reaches 8. Comparing with k / 2 before doubling
    // keeps p from passing k.
    int p = 1;
    while (p <= k / 2) p *= 2;
    k = p;
  }
  return k;
}

// The size is worked out in 64 bits and tested before it is narrowed to int. For a 512 x 512 image
// and n = 8 it is 262144 * 64 = 16777216 floats. With n at least 1 there are no more flags than
// floats, so one test covers both arrays.
SpectrumCache make_spectrum_cache(std::int64_t positions, int n) {
  const std::int64_t floats = positions * n * n;
  if (!fits_buffer(floats)) return {};
  SpectrumCache cache{AlignedBuffer<float>::optional(static_cast<int>(floats)),
                      AlignedBuffer<unsigned char>::optional(static_cast<int>(positions))};
  if (!cache.present()) return {};
  // Only the flags need clearing: a spectrum is read only after its flag has been set, so the
  // unset floats are never used.
  ks::zero_bytes(cache.computed.get(), static_cast<int>(positions));
  return cache;
}

GroupRecord make_record(const GroupGeometry& geometry, int g) {
  GroupRecord r;
  r.n = geometry.n;
  r.k = group_length(geometry, g);
  r.nn = buffer_size(std::int64_t{r.n} * r.n);
  r.nnk = buffer_size(std::int64_t{r.nn} * r.k);
  r.positions = AlignedBuffer<std::int32_t>(r.k);
  r.blocks = AlignedBuffer<float>(r.nnk);
  r.spectra_2d = AlignedBuffer<float>(r.nnk);
  r.spectra_3d = AlignedBuffer<float>(r.nnk);
  const std::int32_t* column = geometry.table + static_cast<std::ptrdiff_t>(g) * geometry.d;
  // Turns MATLAB's 1-based index into a 0-based offset. The first k entries are all non-zero by
  // the way group_length counts, so the end marker is not converted.
  for (int i = 0; i < r.k; ++i) r.positions.get()[i] = column[i] - 1;
  return r;
}

// Fills blocks for image data or spectra_3d for stacked data; the other float arrays stay unset.
// Nothing here checks bounds, so each table entry must name a block that lies wholly inside its
// slice.
GroupRecord gather_group(const GroupGeometry& geometry, const float* data, bool stacked, int g) {
  GroupRecord r = make_record(geometry, g);
  const int n = r.n, k = r.k, nn = r.nn;
  if (stacked) {
    // Groups are spaced by d slots, not by their own k. With nn = 64 and d = 16, group 2 starts at
    // float 64 * 16 * 2 = 2048 however short the groups before it are.
    const float* slots = data + static_cast<std::ptrdiff_t>(nn) * geometry.d * g;
    ks::transpose_matrix_f32(slots, 4 * nn, 4, nn, k, r.spectra_3d.get(), 4 * k, 4);
    return r;
  }
  const int column_step = static_cast<int>(4 * geometry.M);
  for (int i = 0; i < k; ++i) {
    // The block's n MATLAB columns, transposed into a row-major block.
    ks::transpose_matrix_f32(data + r.positions.get()[i], column_step, 4, n, n, r.block(i), 4 * n,
                             4);
  }
  return r;
}

// The record must have been made for the same geometry and g, because its k decides how many
// entries of the column are used.
void scatter_group(const GroupGeometry& geometry, float* out, bool stacked, int g,
                   const GroupRecord& record) {
  const int n = record.n, k = record.k, nn = record.nn;
  if (stacked) {
    float* slots = out + static_cast<std::ptrdiff_t>(nn) * geometry.d * g;
    ks::transpose_matrix_f32(record.spectra_3d.get(), 4 * k, 4, k, nn, slots, 4 * nn, 4);
    return;
  }
  const std::int32_t* column = geometry.table + static_cast<std::ptrdiff_t>(g) * geometry.d;
  const int column_step = static_cast<int>(4 * geometry.M);
  for (int i = 0; i < k; ++i) {
    float* at = out + (column[i] - 1);
    // The destination is also an addend, so overlapping blocks, within a group or across groups,
    // accumulate. The transpose turns the row-major block back into MATLAB columns.
    ks::add_transposed_f32(record.block(i), 4 * n, 4, at, column_step, 4, at, column_step, 4, n, n);
  }
}

// Works in two stages: the 2-D spectrum of each block goes into spectra_2d, then a transform along
// the group gives spectra_3d. The cache is keyed by position alone, so one cache must serve a
// single image and a single transform set.
void forward_transform_3d(const TransformSet& t, GroupRecord& r, SpectrumCache* cache) {
  const int n = t.n, k = r.k, nn = r.nn;
  const bool cached = cache && cache->present();
  // Column i of the spectra: coefficient (row, col) at (row*n + col)*k + i.
  const int coef_row_step = 4 * n * k, coef_step = 4 * k;
  AlignedBuffer<float> tmp(t.nonseparable ? 1 : nn);
  for (int i = 0; i < k; ++i) {
    const int p = r.positions.get()[i];
    // Spectra of the k blocks are interleaved. With n = 8 and k = 4, coefficient (1, 2) of block 3
    // sits at (1*8 + 2)*4 + 3 = 43.
    float* column = r.spectra_2d.get() + i;
    float* slot = cached ? cache->spectra.get() + static_cast<std::ptrdiff_t>(p) * nn : nullptr;
    if (cached && cache->computed.get()[p]) {
      ks::copy_matrix_array_f32(slot, 0, 4 * n, 4, column, 0, coef_row_step, coef_step, n, n, 1);
      continue;
    }
    if (t.nonseparable) {
      // The matrix is column-major but passed with its column length as row step, so the kernel's
      // transposed product applies A itself to the block read as one vector.
      ks::mul_transposed_vector_f32(t.fwd_block, 4 * nn, 4, nn, nn, r.block(i), 4, nn, column,
                                    coef_step);
    } else {
      // A*X, then (A*X)*B.
      ks::mul_transposed_matrix_f32(t.fwd_block, 4 * n, 4, n, n, r.block(i), 4 * n, 4, n, n,
                                    tmp.get(), 4 * n, 4);
      ks::mul_matrix_transposed_f32(tmp.get(), 4 * n, 4, n, n, t.inv_block, 4 * n, 4, n, n, column,
                                    coef_row_step, coef_step);
    }
    if (cached) {
      // Stored without the interleaving, in a layout that does not depend on k, so a later group
      // of another length can read it. The flag is set once the slot holds the spectrum.
      ks::copy_matrix_array_f32(column, 0, coef_row_step, coef_step, slot, 0, 4 * n, 4, n, n, 1);
      cache->computed.get()[p] = 1;
    }
  }
  if (t.haar) {
    for (int j = 0; j < nn; ++j) {
      for1DHaar(r.spectra_2d.get() + static_cast<std::ptrdiff_t>(j) * k,
                r.spectra_3d.get() + static_cast<std::ptrdiff_t>(j) * k, k);
    }
  } else {
    // Every coefficient row times F_k transposed: out[s] = sum_j F(s, j) v[j].
    ks::mul_matrix_f32(r.spectra_2d.get(), 4 * k, 4, k, nn, t.fwd[k - 1], 4 * k, 4, k, k,
                       r.spectra_3d.get(), 4 * k, 4);
  }
}

// Undoes the group transform first and the block transform second, the reverse of
// forward_transform_3d. spectra_2d is overwritten on the way, so 2-D spectra from an earlier
// forward pass on this record are lost.
void inverse_transform_3d(const TransformSet& t, GroupRecord& r) {
  const int n = t.n, k = r.k, nn = r.nn;
  if (t.haar) {
    for (int j = 0; j < nn; ++j) {
      inv1DHaar(r.spectra_3d.get() + static_cast<std::ptrdiff_t>(j) * k,
                r.spectra_2d.get() + static_cast<std::ptrdiff_t>(j) * k, k);
    }
  } else {
    // out[w] = sum_j G(j, w) t[j], that is G_k transposed times every row.
    ks::mul_matrix_transposed_f32(r.spectra_3d.get(), 4 * k, 4, k, nn, t.inv[k - 1], 4 * k, 4, k, k,
                                  r.spectra_2d.get(), 4 * k, 4);
  }
  // Spectrum of block i: element i, coefficient rows n*k floats apart.
  const int coef_row_step = 4 * n * k, coef_step = 4 * k;
  if (t.nonseparable) {
    // One call handles all k blocks: their input vectors start one float apart and step by k
    // floats, while the results are packed nn floats apart.
    ks::mul_transposed_vector_array_f32(t.inv_block, 4 * nn, 4, nn, nn, r.spectra_2d.get(), 4,
                                        coef_step, nn, r.blocks.get(), 4 * nn, 4, k);
    return;
  }
  // B*S for all k spectra, then (B*S)*A.
  AlignedBuffer<float> tmp(r.nnk);
  // B is now on the left and A on the right, the opposite of the forward pass. tmp holds the
  // products of all k blocks at once, hence its nnk floats.
  ks::mul_transposed_array_f32(t.inv_block, 4 * n, 4, n, n, r.spectra_2d.get(), 4, coef_row_step,
                               coef_step, n, n, tmp.get(), 4 * nn, 4 * n, 4, k);
  ks::mul_array_transposed_f32(tmp.get(), 4 * nn, 4 * n, 4, n, n, t.fwd_block, 4 * n, 4, n, n,
                               r.blocks.get(), 4 * nn, 4 * n, 4, k);
}

}  // namespace cofil::group_tools
