// The steps every stage's group filter shares: blocks copied out of the image,
// the group's spectra gathered from a ring and transformed along the group, the
// inverse 3-D transform, and the aggregation of every member's filtered block.
// Each step only moves values or applies the transforms, so its sums are the
// transforms' own. Offsets into the group arrays are counted in size_t: a group
// of 64 large blocks passes the int range.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "aggregation.h"
#include "scan.h"
#include "spectrum_ring.h"
#include "wide_forms.h"

namespace cofil {

// The n x n block with top-left pixel src of an M-row image, row-major, each
// pixel narrowed to single.
template <class T>
inline void load_block(const T* src, int n, int M, float* block) {
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b)
      block[a * n + b] = static_cast<float>(src[a + static_cast<size_t>(b) * M]);
}

// load_block of a double image, returning the pixel sum: each double added to
// the single running total in double, the result narrowed.
inline float load_block_summed(const double* src, int n, int M, float* block) {
  float total = 0.0f;
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      const double v = src[a + static_cast<size_t>(b) * M];
      block[a * n + b] = static_cast<float>(v);
      total = static_cast<float>(static_cast<double>(total) + v);
    }
  }
  return total;
}

// Member m's A spectrum coefficients from the ring into rows + m·A.
COFIL_BODY void gather_members(const SpectrumRing& ring, const int* members, int K, int A,
                               float* rows) {
  const size_t stride = ring.stride();
  for (int m = 0; m < K; ++m) {
    const float* b = ring.base(members[m]);
    float* row = rows + static_cast<size_t>(m) * A;
    for (int k = 0; k < A; ++k) row[k] = b[k * stride];
  }
}

// The K members' spectra from the ring, the K values of each of the A
// coefficients side by side in gathered (which the group transform may
// overwrite), then transformed along the group into spectra (same layout). The
// transforms run with the coefficients as lanes; the layouts are only moved.
template <class GroupTx>
COFIL_BODY void forward_along_group(const SpectrumRing& ring, const int* members, int K, int A,
                                    GroupTx& group_tx, float* gathered, float* spectra) {
  gather_members(ring, members, K, A, spectra);
  group_tx.forward_lanes(spectra, gathered, K, A);
  for (int j = 0; j < K; ++j) {
    const float* row = gathered + static_cast<size_t>(j) * A;
    for (int k = 0; k < A; ++k) spectra[static_cast<size_t>(k) * K + j] = row[k];
  }
}

// Inverse of the group's spectra (K values per coefficient, which the group
// transform may overwrite): along the group into member_spectra (each member's
// A values together; zeros for coefficients whose kept flag is 0, every
// coefficient when kept is null), then the 2-D inverse of each member into
// blocks (which may be spectra).
template <class BlockTx, class GroupTx>
COFIL_BODY void inverse_3d(BlockTx& block_tx, GroupTx& group_tx, float* spectra,
                           const uint8_t* kept, int K, int A, float* member_spectra,
                           float* blocks) {
  // Values along the group as rows of A lanes, into member_spectra.
  for (int k = 0; k < A; ++k) {
    const float* v = spectra + static_cast<size_t>(k) * K;
    for (int j = 0; j < K; ++j) member_spectra[static_cast<size_t>(j) * A + k] = v[j];
  }
  group_tx.inverse_lanes(member_spectra, spectra, K, A);
  if (kept) {
    for (int k = 0; k < A; ++k) {
      if (kept[k]) continue;
      for (int m = 0; m < K; ++m) spectra[static_cast<size_t>(m) * A + k] = 0.0f;
    }
  }
  // spectra now holds the members' spectra; blocks may be the same array.
  for (int m = 0; m < K; ++m) {
    const size_t at = static_cast<size_t>(m) * A;
    if (blocks == spectra) {
      block_tx.inverse(spectra + at, member_spectra + at);
    } else {
      block_tx.inverse(spectra + at, blocks + at);
    }
  }
  if (blocks == spectra) std::copy_n(member_spectra, static_cast<size_t>(K) * A, blocks);
}

// Aggregates the K members' n x n blocks (member m at blocks + m·n², plus
// means[m] when kAddMean) at the positions their ring slots hold while block
// row l is handled.
template <bool kAddMean>
inline void aggregate_group(const float* blocks, const float* means, const float* weight,
                            const int* members, int K, const RingGeometry& geo, int l, int n, int M,
                            float* numerator, float* denominator) {
  const int A = n * n, U = geo.block_cols;
  for (int m = 0; m < K; ++m) {
    const int q = members[m];
    const int x = geo.block_row_of_slot(q / U, l), y = q % U;
    aggregate_block<kAddMean>(blocks + static_cast<size_t>(m) * A, kAddMean ? means[m] : 0.0f,
                              weight, n, M, x, y, numerator, denominator);
  }
}

// The members' spectra (member m at gathered + m·A) transformed along the group
// with the A coefficients as lanes: value j of coefficient k's transform at
// spectra[j·A + k]. Each coefficient's own transform is unchanged.
template <class GroupTx>
inline void forward_rows_along_group(GroupTx& group_tx, const float* gathered, int K, int A,
                                     float* spectra) {
  group_tx.forward_lanes(gathered, spectra, K, A);
}

// Hard thresholding of a group kept as K rows of A coefficients (value j of
// coefficient k at spectra[j·A + k]): a value strictly inside (-t[k], t[k]) is
// zeroed; kept[k] counts the values of coefficient k that survive.
COFIL_BODY void threshold_rows(float* spectra, int K, int A, const float* t, int* kept) {
  for (int k = 0; k < A; ++k) kept[k] = 0;
  for (int j = 0; j < K; ++j) {
    float* v = spectra + static_cast<size_t>(j) * A;
    for (int k = 0; k < A; ++k) {
      const float x = v[k];
      const bool zeroed = (-t[k] < x) & (x < t[k]);
      v[k] = zeroed ? 0.0f : x;
      kept[k] += !zeroed;
    }
  }
}

// The block of block_tx.inverse() column by column: Yt[b·n + a] = Y[a][b].
template <class BlockTx, class = void>
struct has_inverse_columns : std::false_type {};
template <class BlockTx>
struct has_inverse_columns<
    BlockTx, std::void_t<decltype(std::declval<BlockTx&>().inverse_columns(nullptr, nullptr))>>
    : std::true_type {};

template <class BlockTx>
COFIL_BODY void inverse_block_columns(BlockTx& block_tx, const float* S, int n, float* Yt) {
  if constexpr (has_inverse_columns<BlockTx>::value) {
    block_tx.inverse_columns(S, Yt);
  } else {
    block_tx.inverse(S, Yt);
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) std::swap(Yt[a * n + b], Yt[b * n + a]);
  }
}

// Inverse of a group held as forward_rows_along_group leaves it (K rows of A
// lanes): along the group into member_spectra (member m's A values at m·A),
// then each member's 2-D inverse into blocks, column by column. after_block(m)
// runs after member m's block, for work the transforms can overlap.
template <class BlockTx, class GroupTx, class AfterBlock>
COFIL_BODY void inverse_3d_columns(BlockTx& block_tx, GroupTx& group_tx, const float* spectra,
                                   int K, int n, float* member_spectra, float* blocks,
                                   AfterBlock&& after_block) {
  const int A = n * n;
  group_tx.inverse_lanes(spectra, member_spectra, K, A);
  for (int m = 0; m < K; ++m) {
    const size_t at = static_cast<size_t>(m) * A;
    inverse_block_columns(block_tx, member_spectra + at, n, blocks + at);
    after_block(m);
  }
}

template <class BlockTx, class GroupTx>
COFIL_BODY void inverse_3d_columns(BlockTx& block_tx, GroupTx& group_tx, const float* spectra,
                                   int K, int n, float* member_spectra, float* blocks) {
  inverse_3d_columns(block_tx, group_tx, spectra, K, n, member_spectra, blocks, [](int) {});
}

// aggregate_group for blocks and weights held column by column; kN > 0 fixes n.
template <bool kAddMean, int kN>
COFIL_BODY void aggregate_group_columns(const float* blocks, const float* means,
                                        const float* weight_columns, const int* members, int K,
                                        const RingGeometry& geo, int l, int n, int M,
                                        float* numerator, float* denominator) {
  const int A = n * n, U = geo.block_cols;
  for (int m = 0; m < K; ++m) {
    const int q = members[m];
    const int x = geo.block_row_of_slot(q / U, l), y = q % U;
    aggregate_block_columns<kAddMean, kN>(blocks + static_cast<size_t>(m) * A,
                                          kAddMean ? means[m] : 0.0f, weight_columns, n, M, x, y,
                                          numerator, denominator);
  }
}

// The per-group work arrays of a hard-thresholding group filter over blocks of
// `coeffs` coefficients and groups of up to 64 blocks; a stage inherits them.
struct HardThresholdBuffers {
  explicit HardThresholdBuffers(int coeffs)
      : block_(coeffs),
        spectrum_(coeffs),
        group_means_(64),
        dc_row_(64),
        group_spectrum_(64 * static_cast<size_t>(coeffs)),
        group_blocks_(64 * static_cast<size_t>(coeffs)),
        weight_(coeffs),
        thresholds_(coeffs),
        kept_counts_(coeffs) {}

  std::vector<float> block_, spectrum_, group_means_, dc_row_, group_spectrum_, group_blocks_,
      weight_, thresholds_;
  std::vector<int> kept_counts_;  // values of each coefficient the threshold kept
};

}  // namespace cofil
