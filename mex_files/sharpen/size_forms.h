// The arithmetic that depends on the block size, in the form each routine
// computes it: the general forms with the size known at run time, and the forms
// with the size 7 or 8 built in. The 8 forms scale by powers of two, so they
// give the general forms' values; the 7 forms square the mean difference first.
#pragma once

namespace cofil::sharpen {

struct GeneralForms {
  static constexpr int kSize = 0;
  int n;

  float mean(float sum) const { return sum / static_cast<float>(n * n); }
  // n²·Δ·Δ, left to right.
  float mean_term(float dm) const { return (static_cast<float>(n * n) * dm) * dm; }
  float dc_threshold(float t3) const { return t3 / static_cast<float>(n); }
  float dc_up(float x) const { return x * static_cast<float>(n); }
  float dc_down(float x) const { return x / static_cast<float>(n); }
};

struct Size7Forms {
  static constexpr int kSize = 7;
  int n;

  float mean(float sum) const { return sum / 49.0f; }
  float mean_term(float dm) const { return (dm * dm) * 49.0f; }
  float dc_threshold(float t3) const { return t3 / 7.0f; }
  float dc_up(float x) const { return x * 7.0f; }
  float dc_down(float x) const { return x / 7.0f; }
};

struct Size8Forms {
  static constexpr int kSize = 8;
  int n;

  float mean(float sum) const { return sum * 0.015625f; }
  float mean_term(float dm) const { return (dm * dm) * 64.0f; }
  float dc_threshold(float t3) const { return t3 * 0.125f; }
  float dc_up(float x) const { return x * 8.0f; }
  float dc_down(float x) const { return x * 0.125f; }
};

}  // namespace cofil::sharpen
