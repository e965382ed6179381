// Storage of the block spectra of the ring's block rows. Within a slot the
// spectra are stored coefficient by coefficient, each coefficient of all the
// slot's block columns side by side, so that one coefficient of neighbouring
// candidates is one contiguous run: matching runs over several candidates at
// once along it.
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
        // Padding lets a run of lanes read past the last column.
        data_(static_cast<size_t>(ring_rows) * block_cols * coeffs + kMatchLanes) {}

  // Coefficient k of position pos is base(pos)[k * stride()].
  const float* base(int pos) const {
    return data_.data() + static_cast<size_t>(pos / cols_) * coeffs_ * cols_ + pos % cols_;
  }
  size_t stride() const { return static_cast<size_t>(cols_); }

  void store(int pos, const float* S) {
    float* b = data_.data() + static_cast<size_t>(pos / cols_) * coeffs_ * cols_ + pos % cols_;
    for (int k = 0; k < coeffs_; ++k) b[k * stride()] = S[k];
  }

  void load(int pos, float* S) const {
    const float* b = base(pos);
    for (int k = 0; k < coeffs_; ++k) S[k] = b[k * stride()];
  }

 private:
  int cols_ = 0;
  int coeffs_ = 0;
  std::vector<float> data_;
};

}  // namespace cofil
