// The seven matrix products against a naive model that sums in increasing
// inner index, on random sizes, counts and layouts, on every processor slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "kernel_test_support.h"

namespace cofil::kernels::testing {
namespace {

enum class Shape { kTimesTransposed, kTransposedTimes, kTransposedVector, kTimes };

// One product: its shape, which operands advance through an array, the
// largest square size with straight-line code on the packed and the general
// path, and the call.
struct ProductOp {
  const char* name;
  Shape shape;
  bool array, a_advances, b_advances;
  int packed_square_max, general_square_max;
  std::function<int(Operand&, Operand&, Operand&, int)> call;
};

const std::vector<ProductOp>& product_ops() {
  static const std::vector<ProductOp> ops = {
      {"mul_array_transposed_f32", Shape::kTimesTransposed, true, true, false, 6, 3,
       [](Operand& a, Operand& b, Operand& d, int count) {
         return mul_array_transposed_f32(
             a.base(), a.stride0, a.stride1, a.stride2, a.width, a.height, b.base(), b.stride1,
             b.stride2, b.width, b.height, d.base(), d.stride0, d.stride1, d.stride2, count);
       }},
      {"mul_transposed_vector_f32", Shape::kTransposedVector, false, false, false, 6, 6,
       [](Operand& a, Operand& v, Operand& d, int) {
         return mul_transposed_vector_f32(a.base(), a.stride1, a.stride2, a.width, a.height,
                                          v.base(), v.stride2, v.width, d.base(), d.stride2);
       }},
      {"mul_transposed_vector_array_f32", Shape::kTransposedVector, true, false, true, 6, 6,
       [](Operand& a, Operand& v, Operand& d, int count) {
         return mul_transposed_vector_array_f32(a.base(), a.stride1, a.stride2, a.width, a.height,
                                                v.base(), v.stride0, v.stride2, v.width, d.base(),
                                                d.stride0, d.stride2, count);
       }},
      {"mul_transposed_matrix_f32", Shape::kTransposedTimes, false, false, false, 5, 6,
       [](Operand& a, Operand& b, Operand& d, int) {
         return mul_transposed_matrix_f32(a.base(), a.stride1, a.stride2, a.width, a.height,
                                          b.base(), b.stride1, b.stride2, b.width, b.height,
                                          d.base(), d.stride1, d.stride2);
       }},
      {"mul_transposed_array_f32", Shape::kTransposedTimes, true, false, true, 6, 6,
       [](Operand& a, Operand& b, Operand& d, int count) {
         return mul_transposed_array_f32(
             a.base(), a.stride1, a.stride2, a.width, a.height, b.base(), b.stride0, b.stride1,
             b.stride2, b.width, b.height, d.base(), d.stride0, d.stride1, d.stride2, count);
       }},
      {"mul_matrix_transposed_f32", Shape::kTimesTransposed, false, false, false, 6, 6,
       [](Operand& a, Operand& b, Operand& d, int) {
         return mul_matrix_transposed_f32(a.base(), a.stride1, a.stride2, a.width, a.height,
                                          b.base(), b.stride1, b.stride2, b.width, b.height,
                                          d.base(), d.stride1, d.stride2);
       }},
      {"mul_matrix_f32", Shape::kTimes, false, false, false, 6, 6,
       [](Operand& a, Operand& b, Operand& d, int) {
         return mul_matrix_f32(a.base(), a.stride1, a.stride2, a.width, a.height, b.base(),
                               b.stride1, b.stride2, b.width, b.height, d.base(), d.stride1,
                               d.stride2);
       }},
  };
  return ops;
}

// Operands of D (m x p) = X (m x n) * Y (n x p) in the op's own terms.
struct Problem {
  Operand a, b, d;
  int count, m, n, p;
};

Problem make_problem(const ProductOp& op, std::mt19937& rng, int m, int n, int p, int count,
                     bool packed) {
  Problem pr;
  pr.count = op.array ? count : 1;
  pr.m = m;
  pr.n = n;
  pr.p = op.shape == Shape::kTransposedVector ? 1 : p;
  const int a_count = op.a_advances ? pr.count : 1;
  const int b_count = op.b_advances ? pr.count : 1;
  switch (op.shape) {
    case Shape::kTimesTransposed:  // A m x n, B p x n
      pr.a = make_operand(rng, n, m, a_count, packed);
      pr.b = make_operand(rng, n, p, b_count, packed);
      break;
    case Shape::kTransposedTimes:  // A n x m, B n x p
      pr.a = make_operand(rng, m, n, a_count, packed);
      pr.b = make_operand(rng, p, n, b_count, packed);
      break;
    case Shape::kTransposedVector:  // A n x m, v of n
      pr.a = make_operand(rng, m, n, a_count, packed);
      pr.b = make_operand(rng, n, 1, b_count, packed);
      break;
    case Shape::kTimes:  // A m x n, B n x p
      pr.a = make_operand(rng, n, m, a_count, packed);
      pr.b = make_operand(rng, p, n, b_count, packed);
      break;
  }
  pr.d = op.shape == Shape::kTransposedVector ? make_operand(rng, m, 1, pr.count, packed)
                                              : make_operand(rng, pr.p, m, pr.count, packed);
  fill_random(pr.a, rng);
  fill_random(pr.b, rng);
  return pr;
}

float x_elem(const ProductOp& op, const Problem& pr, int k, int i, int l) {
  const int ka = op.a_advances ? k : 0;
  const bool a_transposed =
      op.shape == Shape::kTransposedTimes || op.shape == Shape::kTransposedVector;
  return a_transposed ? pr.a.get(ka, l, i) : pr.a.get(ka, i, l);
}

float y_elem(const ProductOp& op, const Problem& pr, int k, int l, int j) {
  const int kb = op.b_advances ? k : 0;
  switch (op.shape) {
    case Shape::kTimesTransposed:
      return pr.b.get(kb, j, l);
    case Shape::kTransposedVector:
      return pr.b.get(kb, 0, l);
    default:
      return pr.b.get(kb, l, j);
  }
}

void set_x(const ProductOp& op, Problem& pr, int k, int i, int l, float v) {
  const bool a_transposed =
      op.shape == Shape::kTransposedTimes || op.shape == Shape::kTransposedVector;
  a_transposed ? pr.a.set(k, l, i, v) : pr.a.set(k, i, l, v);
}

void set_y(const ProductOp& op, Problem& pr, int k, int l, int j, float v) {
  switch (op.shape) {
    case Shape::kTimesTransposed:
      return pr.b.set(k, j, l, v);
    case Shape::kTransposedVector:
      return pr.b.set(k, 0, l, v);
    default:
      return pr.b.set(k, l, j, v);
  }
}

std::uint32_t d_bits(const ProductOp& op, const Problem& pr, int k, int i, int j) {
  return op.shape == Shape::kTransposedVector ? pr.d.get_bits(k, 0, i) : pr.d.get_bits(k, i, j);
}

bool starts_from_first_product(const ProductOp& op, const Problem& pr) {
  const bool packed = pr.a.stride2 == 4 && pr.b.stride2 == 4 && pr.d.stride2 == 4;
  const bool square = pr.m == pr.n && (op.shape == Shape::kTransposedVector || pr.p == pr.n);
  const int max = packed ? op.packed_square_max : op.general_square_max;
  return square && pr.n >= 3 && pr.n <= max;
}

// Runs the op and compares every result bit for bit with the model.
void check(const ProductOp& op, Problem& pr) {
  SCOPED_TRACE(::testing::Message() << op.name << " m=" << pr.m << " n=" << pr.n << " p=" << pr.p
                                    << " count=" << pr.count << " strides2=" << pr.a.stride2 << ","
                                    << pr.b.stride2 << "," << pr.d.stride2);
  ASSERT_EQ(op.call(pr.a, pr.b, pr.d, pr.count), KS_OK);
  const bool from_first = starts_from_first_product(op, pr);
  for (int k = 0; k < pr.count; ++k) {
    for (int i = 0; i < pr.m; ++i) {
      for (int j = 0; j < pr.p; ++j) {
        float s = mul_left_first(x_elem(op, pr, k, i, 0), y_elem(op, pr, k, 0, j));
        if (!from_first) s = add_left_first(0.0f, s);
        for (int l = 1; l < pr.n; ++l) {
          s = add_left_first(s, mul_left_first(x_elem(op, pr, k, i, l), y_elem(op, pr, k, l, j)));
        }
        ASSERT_EQ(d_bits(op, pr, k, i, j), bits(s)) << "element " << k << "," << i << "," << j;
      }
    }
  }
  EXPECT_TRUE(gaps_untouched(pr.d));
}

class Products : public EverySlot {};
COFIL_ON_EVERY_SLOT(Products);

TEST_P(Products, MatchTheModelOnRandomShapesAndLayouts) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> small(1, 12);
  std::uniform_int_distribution<int> wide(13, 70);
  std::uniform_int_distribution<int> counts(1, 4);
  for (const ProductOp& op : product_ops()) {
    for (int trial = 0; trial < 60; ++trial) {
      const bool packed = trial % 2 == 0;
      int m = small(rng), n = small(rng), p = small(rng);
      if (trial % 5 == 0) m = n = p = 3 + trial % 6;  // square, straight-line sizes and 7, 8
      if (trial % 7 == 0) m = wide(rng), p = wide(rng);
      if (trial % 11 == 0) n = wide(rng);
      Problem pr = make_problem(op, rng, m, n, p, counts(rng), packed);
      check(op, pr);
    }
    for (int s : {8, 64}) {  // the sizes of the group processor
      Problem pr = make_problem(op, rng, s, s, s, 2, true);
      check(op, pr);
    }
  }
}

// A sum of -0 products is -0 from the straight-line square code, which starts
// from the first product, and +0 from the loops, which start from +0.
TEST_P(Products, NegativeZeroSumsShowWhichSizesAreStraightLine) {
  std::mt19937 rng(99);
  for (const ProductOp& op : product_ops()) {
    for (bool packed : {true, false}) {
      for (int s = 1; s <= 8; ++s) {
        Problem pr = make_problem(op, rng, s, s, s, 2, packed);
        for (Operand* o : {&pr.a, &pr.b}) {
          for (int k = 0; k < o->count; ++k)
            for (int r = 0; r < o->height; ++r)
              for (int c = 0; c < o->width; ++c) o->set(k, r, c, o == &pr.a ? -0.0f : 1.0f);
        }
        check(op, pr);
      }
    }
  }
}

TEST_P(Products, PropagateNanAndInfinityOnlyIntoTheElementsThatUseThem) {
  std::mt19937 rng(5);
  const ProductOp& op = product_ops().back();  // mul_matrix_f32
  Problem pr = make_problem(op, rng, 8, 8, 8, 1, true);
  pr.a.set(0, 2, 5, std::numeric_limits<float>::quiet_NaN());  // row 2 of D
  pr.b.set(0, 3, 6, std::numeric_limits<float>::infinity());   // column 6 of D
  ASSERT_EQ(op.call(pr.a, pr.b, pr.d, 1), KS_OK);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const float v = pr.d.get(0, i, j);
      if (i == 2) {
        EXPECT_TRUE(std::isnan(v)) << i << "," << j;
      } else if (j == 6) {
        EXPECT_TRUE(std::isinf(v)) << i << "," << j;
      } else {
        EXPECT_TRUE(std::isfinite(v)) << i << "," << j;
      }
    }
  }
}

// Of two NaNs a product carries the A element's, and of two NaN terms a sum
// carries the running sum's, on every path and slot. The NaNs sit at chosen
// inner indices (payloads grow with l), all else is finite: both factors NaN
// at one index l give A(i, l)'s NaN; B NaN at l = 0 and A NaN at the last
// index give B's (the earlier term).
TEST_P(Products, NanPayloadComesFromTheLeftOperand) {
  struct Placement {
    const char* name;
    int left_at, right_at;  // inner index of the NaN in A and in B; -1 for the last
    bool left_wins;
  };
  const Placement placements[] = {
      {"both at 0", 0, 0, true},
      {"both at 1", 1, 1, true},
      {"both at last", -1, -1, true},
      {"B at 0, A at last", -1, 0, false},
  };
  std::mt19937 rng(21);
  for (const ProductOp& op : product_ops()) {
    for (const NanPair& nans : nan_pairs()) {
      for (int s : {1, 3, 4, 5, 6, 7, 8, 33}) {
        for (bool packed : {true, false}) {
          for (const Placement& at : placements) {
            const int left_l = at.left_at < 0 ? s - 1 : std::min(at.left_at, s - 1);
            const int right_l = at.right_at < 0 ? s - 1 : std::min(at.right_at, s - 1);
            Problem pr = make_problem(op, rng, s, s, s, 2, packed);
            for (int k = 0; k < pr.a.count; ++k)
              for (int i = 0; i < pr.m; ++i)
                set_x(op, pr, k, i, left_l, from_bits(nans.left + left_l));
            for (int k = 0; k < pr.b.count; ++k)
              for (int j = 0; j < pr.p; ++j)
                set_y(op, pr, k, right_l, j, from_bits(nans.right + right_l));
            check(op, pr);
            const bool left = at.left_wins || left_l <= right_l;  // one product: A wins
            const std::uint32_t expected =
                bits(quieted(from_bits(left ? nans.left + left_l : nans.right + right_l)));
            for (int k = 0; k < pr.count; ++k)
              for (int i = 0; i < pr.m; ++i)
                for (int j = 0; j < pr.p; ++j) {
                  ASSERT_EQ(d_bits(op, pr, k, i, j), expected)
                      << op.name << " size " << s << (packed ? " packed " : " strided ") << at.name;
                }
          }
        }
      }
    }
  }
}

// NaNs with random payloads sprinkled over random shapes: every slot gives
// the model's bits, so all slots agree.
TEST(Products, NanInputsGiveTheSameBitsOnEverySlot) {
  std::mt19937 rng(22);
  std::uniform_int_distribution<int> size(1, 40);
  for (const ProductOp& op : product_ops()) {
    for (int trial = 0; trial < 30; ++trial) {
      int m = size(rng), n = size(rng), p = size(rng);
      if (trial % 4 == 0) m = n = p = 3 + trial % 4;
      Problem pr = make_problem(op, rng, m, n, p, 2, trial % 2 == 0);
      for (Operand* o : {&pr.a, &pr.b})
        for (int k = 0; k < o->count; ++k)
          for (int r = 0; r < o->height; ++r)
            for (int c = 0; c < o->width; ++c)
              if (rng() % 5 == 0) o->set(k, r, c, from_bits(0x7FC00000u | (rng() & 0x803FFFFFu)));
      std::vector<std::uint32_t> base_words;
      for (int slot : runnable_slots()) {
        ScopedSlot use(slot);
        Problem run = pr;
        SCOPED_TRACE(::testing::Message() << "slot " << slot);
        check(op, run);
        if (base_words.empty()) base_words = run.d.words;
        EXPECT_EQ(run.d.words, base_words) << op.name;
      }
    }
  }
}

}  // namespace
}  // namespace cofil::kernels::testing
