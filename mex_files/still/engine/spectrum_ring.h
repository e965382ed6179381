// Storage of the block spectra of the ring's block rows. Within a slot the
// block columns are taken kMatchLanes at a time, and for each such run the
// spectra are interleaved coefficient by coefficient: coefficient k of the run's
// columns side by side, then coefficient k + 1. Matching measures a run's
// candidates at once and reads one contiguous stretch of memory for them.
#pragma once

#include <cstddef>
#include <vector>

namespace cofil {

// Candidates measured together along a ring row.
constexpr int kMatchLanes = 8;

class SpectrumRing {
 public:
  SpectrumRing() = default;
  SpectrumRing(int ring_rows, int block_cols, int coeffs)
      : cols_(block_cols),
        coeffs_(coeffs),
        run_size_(static_cast<size_t>(coeffs) * kMatchLanes),
        slot_size_(static_cast<size_t>((block_cols + kMatchLanes - 1) / kMatchLanes) * run_size_),
        data_(static_cast<size_t>(ring_rows) * slot_size_) {}

  // Coefficient k of ring position pos is base(pos)[k * stride()].
  const float* base(int pos) const { return data_.data() + offset(pos / cols_, pos % cols_); }
  // Coefficient k of column run_start + j (run_start a multiple of kMatchLanes)
  // is run(slot, run_start)[k * stride() + j].
  const float* run(int slot, int run_start) const {
    return data_.data() + slot * slot_size_ + static_cast<size_t>(run_start) * coeffs_;
  }
  static constexpr size_t stride() { return kMatchLanes; }

  void store(int pos, const float* S) {
    float* b = data_.data() + offset(pos / cols_, pos % cols_);
    for (int k = 0; k < coeffs_; ++k) b[k * stride()] = S[k];
  }

  void load(int pos, float* S) const {
    const float* b = base(pos);
    for (int k = 0; k < coeffs_; ++k) S[k] = b[k * stride()];
  }

 private:
  size_t offset(int slot, int col) const {
    return slot * slot_size_ + (col / kMatchLanes) * run_size_ + col % kMatchLanes;
  }

  int cols_ = 0;
  int coeffs_ = 0;
  size_t run_size_ = 0;
  size_t slot_size_ = 0;
  std::vector<float> data_;
};

// One ring position's spectrum gathered contiguous, kept while the same
// reference is matched; a ring row that is recomputed may change it.
class ReferenceSpectrum {
 public:
  explicit ReferenceSpectrum(int coeffs) : values_(coeffs) {}

  const float* get(const SpectrumRing& ring, int pos) {
    if (pos != pos_) {
      ring.load(pos, values_.data());
      pos_ = pos;
    }
    return values_.data();
  }
  void invalidate() { pos_ = -1; }

 private:
  std::vector<float> values_;
  int pos_ = -1;
};

}  // namespace cofil
