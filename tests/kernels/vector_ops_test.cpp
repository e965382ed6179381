// Vector operations: dot_f32 against a model of its partial sums and div_f32
// against a model of its element groups, both at several misalignments; the
// special quotients; element-wise operations, fills and copies; allocation.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "kernel_test_support.h"

namespace cofil::kernels::testing {
namespace {

// Floats at a byte offset from a 32-byte boundary, canary around them.
struct Misaligned {
  std::vector<unsigned char> storage;
  unsigned char* start;
  int n;
  Misaligned(int count, int offset) : storage(4 * count + 96, 0xAB), n(count) {
    const auto raw = reinterpret_cast<std::uintptr_t>(storage.data());
    start = storage.data() + ((32 - raw % 32) % 32) + 32 + offset;
  }
  float* p() { return reinterpret_cast<float*>(start); }
  float get(int i) const {
    float v;
    std::memcpy(&v, start + 4 * i, 4);
    return v;
  }
  void set(int i, float v) { std::memcpy(start + 4 * i, &v, 4); }
  bool canary_intact() const {
    for (const unsigned char* q = storage.data(); q < storage.data() + storage.size(); ++q) {
      if ((q < start || q >= start + 4 * n) && *q != 0xAB) return false;
    }
    return true;
  }
};

std::uintptr_t addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// dot_f32 modelled independently: below 16 elements an even and an odd
// partial sum; from 16 on an unaligned head into P_0, sixteen sums and a
// fixed tree that adds them.
float dot_model(const Misaligned& a, const Misaligned& b, int n) {
  const auto prod = [&](int i) { return mul_left_first(a.get(i), b.get(i)); };
  const auto add = add_left_first;
  if (n < 16) {
    float even = 0.0f, odd = 0.0f;
    for (int i = 0; i + 1 < n; i += 2) {
      even = add(even, prod(i));
      odd = add(odd, prod(i + 1));
    }
    if (n % 2 == 1) odd = add(odd, prod(n - 1));
    return add(odd, even);
  }
  std::uintptr_t pa = addr(a.start), pb = addr(b.start);
  int head = 0;
  if (pa % 16 != 0 || pb % 16 != 0) {
    if (pb % 4 != 0 && pa % 4 == 0) std::swap(pa, pb);
    while (head < n && (pb + 4 * head) % 16 != 0) ++head;
  }
  float p[16] = {};
  int i = 0;
  for (; i < head; ++i) p[0] = add(p[0], prod(i));
  for (; n - i >= 16; i += 16)
    for (int m = 0; m < 16; ++m) p[m] = add(p[m], prod(i + m));
  for (; n - i >= 2; i += 2) {
    p[0] = add(p[0], prod(i));
    p[1] = add(p[1], prod(i + 1));
  }
  if (i < n) p[0] = add(p[0], prod(i));
  float t[4];
  for (int j = 0; j < 4; ++j) t[j] = add(add(p[j], p[4 + j]), add(p[8 + j], p[12 + j]));
  return add(add(t[1], t[3]), add(t[0], t[2]));
}

class VectorOps : public EverySlot {};
COFIL_ON_EVERY_SLOT(VectorOps);

TEST_P(VectorOps, DotFollowsItsPartialSumsAtEveryMisalignment) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (int n : {1, 2, 3, 7, 15, 16, 17, 19, 31, 32, 47, 100, 1001}) {
    for (int offset_a : {0, 4, 8, 12, 2}) {
      for (int offset_b : {0, 4, 8, 12, 1}) {
        Misaligned a(n, offset_a), b(n, offset_b);
        for (int i = 0; i < n; ++i) {
          a.set(i, value(rng));
          b.set(i, value(rng) * 1000.0f);
        }
        float result = 0.0f;
        ASSERT_EQ(dot_f32(a.p(), b.p(), n, &result), KS_OK);
        EXPECT_EQ(bits(result), bits(dot_model(a, b, n)))
            << "n " << n << " offsets " << offset_a << "," << offset_b;
      }
    }
  }
}

// Products carry a[i]'s NaN and sums the earlier partial sum's, on every
// slot: with NaNs everywhere (payloads growing with i) the result carries the
// NaN of the product that the partial sums add first into the final left
// sum; n = 3 gives (p1 + p2) + p0, so a[1]'s.
TEST_P(VectorOps, DotNanPayloadFollowsTheOrderOfPartialSums) {
  for (const NanPair& nans : nan_pairs()) {
    for (int n : {1, 2, 3, 8, 15, 16, 17, 32, 33, 64}) {
      for (int offset_a : {0, 4, 12}) {
        for (int offset_b : {0, 8, 12}) {
          Misaligned a(n, offset_a), b(n, offset_b);
          for (int i = 0; i < n; ++i) {
            a.set(i, from_bits(nans.left + i));
            b.set(i, from_bits(nans.right + i));
          }
          float result = 0.0f;
          ASSERT_EQ(dot_f32(a.p(), b.p(), n, &result), KS_OK);
          SCOPED_TRACE(::testing::Message() << "n " << n << " offsets " << offset_a << ","
                                            << offset_b << " left " << std::hex << nans.left);
          EXPECT_EQ(bits(result), bits(dot_model(a, b, n)));
          if (n == 3) {
            EXPECT_EQ(bits(result), bits(quieted(a.get(1))));
          }
        }
      }
    }
  }
}

// Sparse NaNs with random payloads: every slot gives the model's bits.
TEST(VectorOps, DotWithNanInputsAgreesOnEverySlot) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (int n : {3, 8, 16, 31, 32, 33, 100, 257}) {
    for (int offset : {0, 4, 8}) {
      Misaligned a(n, offset), b(n, 4);
      for (int i = 0; i < n; ++i) {
        a.set(i, rng() % 6 == 0 ? from_bits(0x7FC00000u | (rng() & 0x803FFFFFu)) : value(rng));
        b.set(i, rng() % 6 == 0 ? from_bits(0x7FC00000u | (rng() & 0x803FFFFFu)) : value(rng));
      }
      const std::uint32_t expected = bits(dot_model(a, b, n));
      for (int slot : runnable_slots()) {
        ScopedSlot use(slot);
        float result = 0.0f;
        ASSERT_EQ(dot_f32(a.p(), b.p(), n, &result), KS_OK);
        EXPECT_EQ(bits(result), expected) << "slot " << slot << " n " << n << " offset " << offset;
      }
    }
  }
}

// Element-wise products and sums carry the NaN of the operand written first:
// a[i] in a[i] * b[i] and a[i] + b[i], b[i] in b[i] * a[i].
TEST_P(VectorOps, ElementWiseNanPayloadComesFromTheLeftOperand) {
  for (const NanPair& nans : nan_pairs()) {
    for (int n : {1, 3, 4, 8, 33}) {
      std::vector<float> a(n, from_bits(nans.left)), b(n, from_bits(nans.right));
      std::vector<float> product(n), sum(n), in_place(n, from_bits(nans.left));
      ASSERT_EQ(mul_f32(a.data(), b.data(), product.data(), n), KS_OK);
      ASSERT_EQ(add_f32(a.data(), b.data(), sum.data(), n), KS_OK);
      ASSERT_EQ(mul_inplace_f32(b.data(), in_place.data(), n), KS_OK);
      const std::uint32_t expected = bits(quieted(from_bits(nans.left)));
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(bits(product[i]), expected) << "n " << n << " element " << i;
        ASSERT_EQ(bits(sum[i]), expected) << "n " << n << " element " << i;
        ASSERT_EQ(bits(in_place[i]), expected) << "n " << n << " element " << i;
      }
    }
  }
}

TEST(VectorOps, DotOfThreeAddsTheOddSumFirst) {
  const float a[3] = {1.0f, 1e8f, -1e8f};
  const float b[3] = {1.0f, 1.0f, 1.0f};
  float result = -1.0f;
  ASSERT_EQ(dot_f32(a, b, 3, &result), KS_OK);
  EXPECT_EQ(result, 1.0f);  // (p1 + p2) + p0; in index order it would be 0
}

// The refined quotient of one element, with the estimate of this processor.
float refined(float a, float b) {
  const float r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(a)));
  const float q = r * b;
  const float e = 1.0f - a * r;
  return q + (e * q + q) * e;
}

// The sizes of the element groups of div_f32, written independently.
std::vector<int> div_group_sizes(std::uintptr_t a, std::uintptr_t b, std::uintptr_t d, int n) {
  std::vector<int> sizes;
  int left = n;
  const auto take = [&](int size) {
    sizes.push_back(size);
    left -= size;
    d += 4 * size;
  };
  if (a % 4 == 0 && b % 4 == 0 && d % 4 == 0) {
    if (left >= 1 && d % 8 != 0) take(1);
    if (left >= 2 && d % 16 != 0) take(2);
    while (left >= 8) take(8);
    if (left >= 4) take(4);
  } else {
    while (left >= 4) take(4);
  }
  if (left >= 2) take(2);
  if (left >= 1) take(1);
  return sizes;
}

TEST_P(VectorOps, DivideRefinesGroupsWithoutZeroAndDividesExactlyTheOthers) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> value(0.1f, 10.0f);
  for (int n : {1, 2, 3, 5, 8, 13, 16, 29}) {
    for (int offset : {0, 4, 8, 12, 2}) {
      for (int zero_at = -1; zero_at < n; zero_at += 3) {
        Misaligned a(n, 4), b(n, 8), d(n, offset);
        for (int i = 0; i < n; ++i) {
          a.set(i, rng() % 2 ? value(rng) : -value(rng));
          b.set(i, value(rng));
        }
        if (zero_at >= 0) a.set(zero_at, 0.0f);
        SCOPED_TRACE(::testing::Message()
                     << "n " << n << " offset " << offset << " zero at " << zero_at);
        ASSERT_EQ(div_f32(a.p(), b.p(), d.p(), n), zero_at >= 0 ? KS_DIVIDED_BY_ZERO : KS_OK);
        int first = 0;
        for (int size : div_group_sizes(addr(a.start), addr(b.start), addr(d.start), n)) {
          const bool exact = zero_at >= first && zero_at < first + size;
          for (int i = first; i < first + size; ++i) {
            if (i == zero_at) {
              EXPECT_EQ(d.get(i), INFINITY);
            } else {
              const float expected = exact ? b.get(i) / a.get(i) : refined(a.get(i), b.get(i));
              EXPECT_EQ(bits(d.get(i)), bits(expected)) << "element " << i;
            }
          }
          first += size;
        }
        EXPECT_TRUE(d.canary_intact());
      }
    }
  }
}

TEST_P(VectorOps, DivideGivesTheSpecialQuotients) {
  const float a[4] = {2.0f, 0.0f, -0.0f, 0.0f};
  const float b[4] = {1.0f, 3.0f, -3.0f, 0.0f};
  float d[4];
  ASSERT_EQ(div_f32(a, b, d, 4), KS_DIVIDED_BY_ZERO);
  EXPECT_EQ(d[0], 0.5f);
  EXPECT_EQ(d[1], INFINITY);
  EXPECT_EQ(d[2], -INFINITY);
  EXPECT_EQ(bits(d[3]), 0x7FC00000u);
  const float nan_dividend[2] = {0.0f, -0.0f};
  const float nans[2] = {NAN, -NAN};
  ASSERT_EQ(div_f32(nan_dividend, nans, d, 2), KS_DIVIDED_BY_ZERO);
  EXPECT_EQ(bits(d[0]), 0x7FC00000u);
  EXPECT_EQ(bits(d[1]), 0x7FC00000u);
}

// Divisors where the reciprocal refinement would give NaN or 0 (infinite,
// subnormal, huge) and infinite dividends get the exact quotient.
TEST_P(VectorOps, DivideGivesTheExactQuotientWhereTheRefinementFails) {
  const float huge = std::ldexp(1.0f, 127);
  const float tiny = 1e-40f;  // subnormal
  const float a[8] = {INFINITY, -INFINITY, tiny, -tiny, huge, 3.0f, 0.75f, NAN};
  const float b[8] = {5.0f, 5.0f, tiny, 1e-44f, huge, INFINITY, -INFINITY, 1.0f};
  for (int offset : {0, 4, 8}) {
    Misaligned d(8, offset);
    ASSERT_EQ(div_f32(a, b, d.p(), 8), KS_OK);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(bits(d.get(i)), bits(b[i] / a[i])) << i;
    EXPECT_TRUE(std::isnan(d.get(7)));
  }
}

TEST_P(VectorOps, ElementWiseOperationsFillsAndCopies) {
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  for (int n : {1, 3, 8, 17, 1000}) {
    std::vector<float> a(n), b(n), product(n), sum(n), in_place(n);
    for (int i = 0; i < n; ++i) a[i] = value(rng), b[i] = value(rng);
    in_place = b;
    ASSERT_EQ(mul_f32(a.data(), b.data(), product.data(), n), KS_OK);
    ASSERT_EQ(add_f32(a.data(), b.data(), sum.data(), n), KS_OK);
    ASSERT_EQ(mul_inplace_f32(a.data(), in_place.data(), n), KS_OK);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(bits(product[i]), bits(a[i] * b[i]));
      ASSERT_EQ(bits(sum[i]), bits(a[i] + b[i]));
      ASSERT_EQ(bits(in_place[i]), bits(b[i] * a[i]));
    }
  }
  Misaligned filled(9, 4), copied(9, 8), zeroed(9, 12);
  ASSERT_EQ(set_f32(-0.0f, filled.p(), 9), KS_OK);
  filled.set(4, from_bits(0x7FA00005u));  // a signalling NaN with a payload
  ASSERT_EQ(copy_f32(filled.p(), copied.p(), 9), KS_OK);
  ASSERT_EQ(zero_bytes(zeroed.p(), 36), KS_OK);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(bits(copied.get(i)), i == 4 ? 0x7FA00005u : 0x80000000u);
    EXPECT_EQ(bits(zeroed.get(i)), 0u);
  }
  EXPECT_TRUE(filled.canary_intact() && copied.canary_intact() && zeroed.canary_intact());
}

TEST(Allocation, BlocksStartOn32BytesAndRefuseSizesOfZeroOrLess) {
  for (int n = 1; n <= 100; ++n) {
    void* bytes = alloc_bytes(n);
    void* words = alloc_words(n);
    ASSERT_NE(bytes, nullptr);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(addr(bytes) % 32, 0u);
    EXPECT_EQ(addr(words) % 32, 0u);
    std::memset(bytes, 1, n);  // every promised byte is usable
    std::memset(words, 1, 4 * static_cast<std::size_t>(n));
    free_block(bytes);
    free_block(words);
  }
  EXPECT_EQ(alloc_bytes(0), nullptr);
  EXPECT_EQ(alloc_bytes(-5), nullptr);
  EXPECT_EQ(alloc_words(0), nullptr);
  EXPECT_EQ(alloc_words(-1), nullptr);
  EXPECT_EQ(alloc_words(INT_MAX / 4 + 1), nullptr);  // 4*n beyond the int range
  EXPECT_EQ(alloc_bytes(INT_MAX), nullptr);          // n + 40 beyond the int range
  // One past the limits that the callers check sizes against.
  EXPECT_EQ(kMaxBlockBytes, INT_MAX - 40);
  EXPECT_EQ(alloc_bytes(kMaxBlockBytes + 1), nullptr);
  EXPECT_EQ(alloc_words(kMaxBlockWords + 1), nullptr);
  EXPECT_EQ(alloc_words(INT_MAX), nullptr);
  free_block(nullptr);
}

}  // namespace
}  // namespace cofil::kernels::testing
