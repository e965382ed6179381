// Refused calls: every operation returns the status of the first failed check
// in its own order and leaves the destination byte for byte as it was.
#include <gtest/gtest.h>

#include <optional>

#include "kernel_test_support.h"

namespace cofil::kernels::testing {
namespace {

// The arguments of any matrix operation; unused ones are ignored. The
// defaults describe a valid call on 2 x 2 packed matrices.
struct Args {
  const float* a;
  const float* b;
  float* d;
  int a_width = 2, a_height = 2, b_width = 2, b_height = 2;
  int a_stride0 = 16, a_stride1 = 8, a_stride2 = 4;
  int b_stride0 = 16, b_stride1 = 8, b_stride2 = 4;
  int d_stride0 = 16, d_stride1 = 8, d_stride2 = 4;
  int count = 1;
};

enum class Kind { kProduct, kProductArray, kMove, kMoveArray, kCopy };

struct MatrixOp {
  const char* name;
  Kind kind;
  int (*call)(const Args&);
};

const MatrixOp kMatrixOps[] = {
    {"mul_array_transposed_f32", Kind::kProductArray,
     [](const Args& x) {
       return mul_array_transposed_f32(
           x.a, x.a_stride0, x.a_stride1, x.a_stride2, x.a_width, x.a_height, x.b, x.b_stride1,
           x.b_stride2, x.b_width, x.b_height, x.d, x.d_stride0, x.d_stride1, x.d_stride2, x.count);
     }},
    {"mul_transposed_vector_f32", Kind::kProduct,
     [](const Args& x) {
       return mul_transposed_vector_f32(x.a, x.a_stride1, x.a_stride2, x.a_width, x.a_height, x.b,
                                        x.b_stride2, x.b_height, x.d, x.d_stride2);
     }},
    {"mul_transposed_vector_array_f32", Kind::kProductArray,
     [](const Args& x) {
       return mul_transposed_vector_array_f32(x.a, x.a_stride1, x.a_stride2, x.a_width, x.a_height,
                                              x.b, x.b_stride0, x.b_stride2, x.b_height, x.d,
                                              x.d_stride0, x.d_stride2, x.count);
     }},
    {"mul_transposed_matrix_f32", Kind::kProduct,
     [](const Args& x) {
       return mul_transposed_matrix_f32(x.a, x.a_stride1, x.a_stride2, x.a_width, x.a_height, x.b,
                                        x.b_stride1, x.b_stride2, x.b_width, x.b_height, x.d,
                                        x.d_stride1, x.d_stride2);
     }},
    {"mul_transposed_array_f32", Kind::kProductArray,
     [](const Args& x) {
       return mul_transposed_array_f32(x.a, x.a_stride1, x.a_stride2, x.a_width, x.a_height, x.b,
                                       x.b_stride0, x.b_stride1, x.b_stride2, x.b_width, x.b_height,
                                       x.d, x.d_stride0, x.d_stride1, x.d_stride2, x.count);
     }},
    {"mul_matrix_transposed_f32", Kind::kProduct,
     [](const Args& x) {
       return mul_matrix_transposed_f32(x.a, x.a_stride1, x.a_stride2, x.a_width, x.a_height, x.b,
                                        x.b_stride1, x.b_stride2, x.b_width, x.b_height, x.d,
                                        x.d_stride1, x.d_stride2);
     }},
    {"mul_matrix_f32", Kind::kProduct,
     [](const Args& x) {
       return mul_matrix_f32(x.a, x.a_stride1, x.a_stride2, x.a_width, x.a_height, x.b, x.b_stride1,
                             x.b_stride2, x.b_width, x.b_height, x.d, x.d_stride1, x.d_stride2);
     }},
    {"transpose_matrix_f32", Kind::kMove,
     [](const Args& x) {
       return transpose_matrix_f32(x.a, x.a_stride1, x.a_stride2, x.a_width, x.a_height, x.d,
                                   x.d_stride1, x.d_stride2);
     }},
    {"transpose_matrix_array_f32", Kind::kMoveArray,
     [](const Args& x) {
       return transpose_matrix_array_f32(x.a, x.a_stride0, x.a_stride1, x.a_stride2, x.a_width,
                                         x.a_height, x.d, x.d_stride0, x.d_stride1, x.d_stride2,
                                         x.count);
     }},
    {"copy_matrix_array_f32", Kind::kCopy,
     [](const Args& x) {
       return copy_matrix_array_f32(x.a, x.a_stride0, x.a_stride1, x.a_stride2, x.d, x.d_stride0,
                                    x.d_stride1, x.d_stride2, x.a_width, x.a_height, x.count);
     }},
    {"add_transposed_f32", Kind::kMove,
     [](const Args& x) {
       return add_transposed_f32(x.a, x.a_stride1, x.a_stride2, x.b, x.b_stride1, x.b_stride2, x.d,
                                 x.d_stride1, x.d_stride2, x.a_width, x.a_height);
     }},
    {"scale_transposed_f32", Kind::kMove,
     [](const Args& x) {
       return scale_transposed_f32(x.a, x.a_stride1, x.a_stride2, 2.0f, x.d, x.d_stride1,
                                   x.d_stride2, x.a_width, x.a_height);
     }},
};

bool is_product(Kind k) { return k == Kind::kProduct || k == Kind::kProductArray; }
bool is_array(Kind k) { return k == Kind::kProductArray || k == Kind::kMoveArray; }

// A wrong call and the status it gives per kind of operation; no status
// means the call is not a refusal for that kind.
struct Refusal {
  const char* name;
  void (*spoil)(Args&);
  std::optional<int> (*expected)(Kind);
};

const Refusal kRefusals[] = {
    {"null source", [](Args& x) { x.a = nullptr; },
     [](Kind) -> std::optional<int> { return KS_NULL_POINTER; }},
    {"null destination beats count 0",
     [](Args& x) {
       x.d = nullptr;
       x.count = 0;
     },
     [](Kind) -> std::optional<int> { return KS_NULL_POINTER; }},
    {"count 0 and width 0",
     [](Args& x) {
       x.count = 0;
       x.a_width = 0;
     },
     [](Kind k) -> std::optional<int> { return is_array(k) ? KS_BAD_COUNT : KS_BAD_SIZE; }},
    {"count 0", [](Args& x) { x.count = 0; },
     [](Kind k) -> std::optional<int> {
       if (is_array(k) || k == Kind::kCopy) return KS_BAD_COUNT;
       return std::nullopt;
     }},
    {"width 0", [](Args& x) { x.a_width = 0; },
     [](Kind) -> std::optional<int> { return KS_BAD_SIZE; }},
    {"height -1", [](Args& x) { x.a_height = -1; },
     [](Kind) -> std::optional<int> { return KS_BAD_SIZE; }},
    {"second factor 3 x 3",
     [](Args& x) {
       x.b_width = x.b_height = 3;
       x.b_stride1 = 12;
     },
     [](Kind k) -> std::optional<int> {
       if (is_product(k)) return KS_SIZE_MISMATCH;
       return std::nullopt;
     }},
    {"size rule broken beats a bad stride",
     [](Args& x) {
       x.b_width = x.b_height = 3;
       x.a_stride2 = 2;
     },
     [](Kind k) -> std::optional<int> { return is_product(k) ? KS_SIZE_MISMATCH : KS_BAD_STRIDE; }},
    {"element stride 2", [](Args& x) { x.a_stride2 = 2; },
     [](Kind) -> std::optional<int> { return KS_BAD_STRIDE; }},
    {"destination element stride 0", [](Args& x) { x.d_stride2 = 0; },
     [](Kind) -> std::optional<int> { return KS_BAD_STRIDE; }},
    {"row stride -4", [](Args& x) { x.a_stride1 = -4; },
     [](Kind) -> std::optional<int> { return KS_BAD_STRIDE; }},
    {"stride0 0 with count 1", [](Args& x) { x.d_stride0 = 0; },
     [](Kind k) -> std::optional<int> {
       if (is_array(k)) return KS_BAD_STRIDE;
       return std::nullopt;  // the copy ignores stride0 for a single matrix
     }},
    {"stride0 0 with count 2",
     [](Args& x) {
       x.d_stride0 = 0;
       x.count = 2;
     },
     [](Kind k) -> std::optional<int> {
       if (is_array(k) || k == Kind::kCopy) return KS_BAD_STRIDE;
       return std::nullopt;
     }},
};

TEST(Refusals, MatrixOperationsReturnTheFirstFailedCheckAndWriteNothing) {
  std::vector<float> source(64, 1.5f);
  for (const MatrixOp& op : kMatrixOps) {
    for (const Refusal& refusal : kRefusals) {
      const std::optional<int> expected = refusal.expected(op.kind);
      std::vector<std::uint32_t> dst(64, kCanary);
      Args args{source.data(), source.data(), reinterpret_cast<float*>(dst.data())};
      refusal.spoil(args);
      const int status = op.call(args);
      if (!expected) {
        EXPECT_GE(status, KS_OK) << op.name << ", " << refusal.name;
        continue;
      }
      EXPECT_EQ(status, *expected) << op.name << ", " << refusal.name;
      EXPECT_EQ(dst, std::vector<std::uint32_t>(64, kCanary)) << op.name << ", " << refusal.name;
    }
  }
}

TEST(Refusals, StridesOfTwelveBytesAreAccepted) {
  std::vector<float> source(64, 1.5f);
  std::vector<float> dst(64, 0.0f);
  for (const MatrixOp& op : kMatrixOps) {
    Args args{source.data(), source.data(), dst.data()};
    args.a_stride2 = args.b_stride2 = args.d_stride2 = 12;
    args.a_stride1 = args.b_stride1 = args.d_stride1 = 24;
    args.a_stride0 = args.b_stride0 = args.d_stride0 = 48;
    EXPECT_EQ(op.call(args), KS_OK) << op.name;
  }
}

TEST(Refusals, VectorOperationsCheckPointersThenTheCount) {
  float a[4] = {1, 2, 3, 4};
  float b[4] = {1, 2, 3, 4};
  std::uint32_t dst[4] = {kCanary, kCanary, kCanary, kCanary};
  float* d = reinterpret_cast<float*>(dst);
  struct Case {
    const char* name;
    int status;
    int expected;
  };
  const Case cases[] = {
      {"zero_bytes null", zero_bytes(nullptr, 0), KS_NULL_POINTER},
      {"zero_bytes 0", zero_bytes(d, 0), KS_BAD_SIZE},
      {"div_f32 null divisor", div_f32(nullptr, b, d, 4), KS_NULL_POINTER},
      {"div_f32 null destination", div_f32(a, b, nullptr, -1), KS_NULL_POINTER},
      {"div_f32 -1", div_f32(a, b, d, -1), KS_BAD_SIZE},
      {"mul_inplace_f32 null", mul_inplace_f32(nullptr, d, 4), KS_NULL_POINTER},
      {"mul_inplace_f32 0", mul_inplace_f32(a, d, 0), KS_BAD_SIZE},
      {"mul_f32 null", mul_f32(a, nullptr, d, 0), KS_NULL_POINTER},
      {"mul_f32 0", mul_f32(a, b, d, 0), KS_BAD_SIZE},
      {"dot_f32 null result", dot_f32(a, b, 0, nullptr), KS_NULL_POINTER},
      {"dot_f32 0", dot_f32(a, b, 0, d), KS_BAD_SIZE},
      {"set_f32 null", set_f32(1.0f, nullptr, 0), KS_NULL_POINTER},
      {"set_f32 -3", set_f32(1.0f, d, -3), KS_BAD_SIZE},
      {"add_f32 null", add_f32(nullptr, b, d, 4), KS_NULL_POINTER},
      {"add_f32 0", add_f32(a, b, d, 0), KS_BAD_SIZE},
      {"copy_f32 null", copy_f32(nullptr, d, 4), KS_NULL_POINTER},
      {"copy_f32 0", copy_f32(a, d, 0), KS_BAD_SIZE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, c.expected) << c.name;
  for (std::uint32_t w : dst) EXPECT_EQ(w, kCanary);
}

}  // namespace
}  // namespace cofil::kernels::testing
