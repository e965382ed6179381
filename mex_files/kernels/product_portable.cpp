// Reference implementation of the matrix products, and the choice of variant
// by processor slot.
#include "ordered_arith.h"
#include "processor_slot.h"
#include "product_layout.h"

namespace cofil::kernels::detail {

void product_portable(const ProductLayout& p) {
  for (int i = 0; i < p.rows; ++i) {
    const Bytes x_row = p.x + i * p.x_row;
    const MutableBytes d_row = p.d + i * p.d_row;
    for (int j = 0; j < p.cols; ++j) {
      const Bytes y_col = p.y + j * p.y_col;
      // The A element is the left factor and the running sum the left addend.
      float s = mul_ordered(load_f32(x_row), load_f32(y_col));
      if (!p.from_first_product) s = add_ordered(0.0f, s);
      for (int l = 1; l < p.inner; ++l) {
        s = add_ordered(
            s, mul_ordered(load_f32(x_row + l * p.x_inner), load_f32(y_col + l * p.y_inner)));
      }
      store_f32(d_row + j * p.d_col, s);
    }
  }
}

void run_product(const ProductLayout& p) {
  if (processor_slot() == SLOT_AVX && product_avx(p)) return;
  product_portable(p);
}

}  // namespace cofil::kernels::detail
