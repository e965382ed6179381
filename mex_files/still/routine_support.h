// What every routine entry builds from its parameter list: the scan settings
// and the caller's transform policies.
#pragma once

#include "engine/block_transforms.h"
#include "engine/group_transforms.h"
#include "engine/scan.h"

namespace cofil {

template <class P>
ScanParams scan_params(const P& p, int block_size) {
  return {p.M,
          p.N,
          block_size,
          p.max_group_size,
          p.step,
          p.ring_rows,
          p.predict_radius,
          p.full_search_period,
          p.match_threshold};
}

// The caller's matrix pair for blocks of kN x kN (kN = 0: the call's block size).
template <int kN, class P>
MatrixBlockTransformOf<kN> block_matrices(const P& p) {
  return MatrixBlockTransformOf<kN>(kN ? kN : p.block_size, p.fwd_block_transform,
                                    p.inv_block_transform);
}

// Calls run(transform) with the caller's matrix pair; 8 x 8 blocks get the
// instantiation with constant loop bounds (same arithmetic).
template <class P, class Run>
void with_block_matrices(const P& p, Run&& run) {
  if (p.block_size == 8)
    run(block_matrices<8>(p));
  else
    run(block_matrices<0>(p));
}

template <class P>
MatrixAlongGroup group_matrices(const P& p) {
  return MatrixAlongGroup{p.fwd_group_tables, p.inv_group_tables};
}

}  // namespace cofil
