// A group between the images and the transform domain: gathering the blocks
// that one match-table column names, the 3-D transform pair (a 2-D transform
// of every block, a 1-D transform along the group) and scattering blocks
// back into image-size sums.
#pragma once

#include <cstdint>
#include <vector>

#include "aligned_buffer.h"

namespace cofil::group_tools {

struct GroupGeometry {
  std::int64_t M = 0, N = 0, P = 0;
  int n = 0;                            // block size
  int G = 0;                            // groups (table columns)
  int d = 0;                            // table rows, the most blocks of a group
  const std::int32_t* table = nullptr;  // 1-based top-left indices; a column ends at its first 0
  bool pow2_groups = false;
};

// Blocks of group g: the leading non-zero entries of its column, rounded
// down to a power of two when the geometry asks for it (0 for none).
int group_length(const GroupGeometry& geometry, int g);

struct TransformSet {
  int n = 0;
  int d = 0;
  bool haar = false;                 // the 1-D Haar pair along the group
  std::vector<const float*> fwd;     // entry k - 1: k x k forward matrix (column-major)
  std::vector<const float*> inv;     // entry k - 1: k x k inverse matrix, applied transposed
  const float* fwd_block = nullptr;  // A (column-major), n x n or n^2 x n^2
  const float* inv_block = nullptr;  // B
  bool nonseparable = false;         // A and B act on whole blocks read row by row
};

// The 2-D spectrum of every pixel position once computed, or nothing.
struct SpectrumCache {
  AlignedBuffer<float> spectra;           // n^2 floats per position, row-major
  AlignedBuffer<unsigned char> computed;  // one flag per position
  bool present() const { return spectra && computed; }
};

// A cache for `positions` pixel positions; absent when either allocation
// fails (then both are given back).
SpectrumCache make_spectrum_cache(std::int64_t positions, int n);

struct GroupRecord {
  int n = 0;
  int k = 0;
  int nn = 0;                             // coefficients per block
  int nnk = 0;                            // elements of each float array
  AlignedBuffer<std::int32_t> positions;  // 0-based top-left pixel of each block
  AlignedBuffer<float> blocks;            // block i at i*nn, row-major
  AlignedBuffer<float> spectra_2d;        // coefficient j of block i at j*k + i
  AlignedBuffer<float> spectra_3d;        // coefficient j of group slot i at j*k + i

  float* block(int i) const { return blocks.get() + static_cast<std::ptrdiff_t>(i) * nn; }
};

// A record of group g with its positions; every array left unset.
GroupRecord make_record(const GroupGeometry& geometry, int g);

// The record of group g read from an image (blocks) or from a stacked array
// of 3-D spectra, nn x d x G (spectra_3d only).
GroupRecord gather_group(const GroupGeometry& geometry, const float* data, bool stacked, int g);

// Image output: every block added at its place. Stacked output: the 3-D
// spectrum written into the group's d slots (slots past k keep their zeros).
void scatter_group(const GroupGeometry& geometry, float* out, bool stacked, int g,
                   const GroupRecord& record);

// spectra_3d from blocks, through the cache when it is present.
void forward_transform_3d(const TransformSet& transforms, GroupRecord& record,
                          SpectrumCache* cache);

// blocks from spectra_3d (which the Haar pair uses as scratch).
void inverse_transform_3d(const TransformSet& transforms, GroupRecord& record);

}  // namespace cofil::group_tools
