// Gathering, the 3-D transform pair and scattering against plain element
// loops (same order of every product and sum), the spectrum cache, stacked
// spectra and the group-length rule.
#include "group_record.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <vector>

#include "buffer_size.h"
#include "group_support.h"
#include "vector_ops.h"

namespace cofil::group_tools {
namespace {

using fixtures::expect_same_bits;
using fixtures::random_values;
using fixtures::Transforms;

// Plain-loop 3-D forward transform of k row-major blocks; spectrum layout j*k + i.
std::vector<float> plain_forward(const Transforms& t, const std::vector<float>& blocks, int k) {
  // Matrices are column-major (entry (r, l) of A at r + l * n) while blocks are row-major (pixel
  // (r, c) at r * n + c), hence the opposite index forms in the products below.
  const int n = t.set.n, nn = n * n;
  std::vector<float> s2(nn * k), s3(nn * k);
  for (int i = 0; i < k; ++i) {
    const float* X = blocks.data() + i * nn;
    // Here A is nn x nn and multiplies the whole block as one vector of nn pixels; B takes no part
    // in the forward direction.
    if (t.set.nonseparable) {
      for (int j = 0; j < nn; ++j) {
        // Each sum starts at 0.0f and adds its products in ascending l. Float addition is not
        // associative, so another order could change the last bits and break the bitwise
        // comparison.
        float s = 0.0f;
        for (int l = 0; l < nn; ++l) s += t.A[j + l * nn] * X[l];
        s2[j * k + i] = s;
      }
      continue;
    }
    // The separable case computes A * X first, into tmp, and then tmp * B. Multiplying X * B first
    // would give the same result on paper but may round differently.
    std::vector<float> tmp(nn);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        float s = 0.0f;
        for (int l = 0; l < n; ++l) s += t.A[r + l * n] * X[l * n + c];
        tmp[r * n + c] = s;
      }
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        float s = 0.0f;
        for (int l = 0; l < n; ++l) s += tmp[r * n + l] * t.B[l + c * n];
        // Coefficients of the same index from all k blocks lie next to each other, so the pass
        // along the group reads k consecutive values. With n = 3 and k = 4, coefficient (1, 2) of
        // block 2 goes to 5 * 4 + 2 = 22.
        s2[(r * n + c) * k + i] = s;
      }
  }
  const std::vector<float>& F = t.F[k - 1];
  for (int j = 0; j < nn; ++j)
    for (int s = 0; s < k; ++s) {
      float acc = 0.0f;
      for (int l = 0; l < k; ++l) acc += F[s + l * k] * s2[j * k + l];
      s3[j * k + s] = acc;
    }
  return s3;
}

// Plain-loop inverse: G_k transposed along the group, then B*S*A (or B*s).
std::vector<float> plain_inverse(const Transforms& t, const std::vector<float>& s3, int k) {
  // The steps of plain_forward run in reverse, first along the group and then within each block.
  // The matrices are used as given, so the result equals the input blocks only if they really
  // invert the forward ones.
  const int n = t.set.n, nn = n * n;
  const std::vector<float>& G = t.Gm[k - 1];
  std::vector<float> s2(nn * k), blocks(nn * k);
  for (int j = 0; j < nn; ++j)
    for (int w = 0; w < k; ++w) {
      float acc = 0.0f;
      // The summation index l runs down a column of the column-major G, which is what applies its
      // transpose; the forward pass has the summation index on the columns of F instead.
      for (int l = 0; l < k; ++l) acc += G[l + w * k] * s3[j * k + l];
      s2[j * k + w] = acc;
    }
  for (int i = 0; i < k; ++i) {
    float* X = blocks.data() + i * nn;
    if (t.set.nonseparable) {
      for (int j = 0; j < nn; ++j) {
        float s = 0.0f;
        for (int l = 0; l < nn; ++l) s += t.B[j + l * nn] * s2[l * k + i];
        X[j] = s;
      }
      continue;
    }
    std::vector<float> tmp(nn);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        float s = 0.0f;
        // Coefficient (l, c) of block i is read with stride k from the interleaved layout, while
        // the finished block goes back to contiguous row-major pixels.
        for (int l = 0; l < n; ++l) s += t.B[r + l * n] * s2[(l * n + c) * k + i];
        tmp[r * n + c] = s;
      }
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        float s = 0.0f;
        for (int l = 0; l < n; ++l) s += tmp[r * n + l] * t.A[l + c * n];
        X[r * n + c] = s;
      }
  }
  return blocks;
}

struct Image {
  int M, N, P;
  std::vector<float> pixels;
  std::vector<std::int32_t> table;  // d x G
  int d, G;

  // The geometry points into this image's table, so the Image must outlive it and the table must
  // not be reallocated while it is in use.
  GroupGeometry geometry(int n, bool pow2 = false) const {
    return {M, N, P, n, G, d, table.data(), pow2};
  }
};

// k blocks of group 0 at scattered positions of a random M x N image.
Image random_group(int M, int N, int n, int k, unsigned seed) {
  Image im{M, N, 1, random_values(static_cast<std::size_t>(M) * N, seed), {}, k, 1};
  std::mt19937 rng(seed);
  for (int i = 0; i < k; ++i) {
    // The modulus keeps the whole block inside the image: with M = 9 and n = 8 only rows 0 and 1
    // are possible. Positions may repeat, and must when k exceeds the number of positions, as for
    // 16 blocks of 8 x 8 in a 9 x 11 image (2 * 4 = 8 positions).
    const int row = static_cast<int>(rng() % (M - n + 1)),
              col = static_cast<int>(rng() % (N - n + 1));
    // Table entries are 1-based column-major pixel indices, which leaves 0 free to mark the end of
    // a group.
    im.table.push_back(row + col * M + 1);
  }
  return im;
}

// The matrices are random and not inverses of each other, so the test checks the arithmetic
// itself: a swapped index or a missing transpose shows up, where symmetric or identity matrices
// could hide it.
TEST(GroupTransforms, MatchPlainLoopsBitForBit) {
  const struct {
    int n, k;
    bool nonseparable;
  } cases[] = {{2, 1, false}, {2, 4, false}, {3, 3, false}, {4, 8, false},
               {5, 2, false}, {6, 5, false}, {8, 8, false}, {8, 16, false},
               {2, 4, true},  {3, 2, true},  {4, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "n " << c.n << ", k " << c.k << (c.nonseparable ? ", non-separable" : ""));
    // A non-separable transform acts on all n^2 pixels at once, so n = 4 needs 16 x 16 matrices
    // instead of 4 x 4.
    const int side = c.nonseparable ? c.n * c.n : c.n;
    const Transforms t(c.n, c.k, random_values(side * side, 11), random_values(side * side, 12),
                       false, [](int k, int which) { return random_values(k * k, 20 + which); });
    const Image im = random_group(9, 11, c.n, c.k, 5);
    GroupRecord r = gather_group(im.geometry(c.n), im.pixels.data(), false, 0);
    // A copy is needed because inverse_transform_3d writes its result over r.blocks.
    const std::vector<float> blocks(r.blocks.get(), r.blocks.get() + r.nnk);
    for (int i = 0; i < c.k; ++i) {  // gathering: pixel (top + y, left + x) at y*n + x
      const int p = im.table[i] - 1;
      for (int y = 0; y < c.n; ++y)
        for (int x = 0; x < c.n; ++x)
          ASSERT_EQ(blocks[i * c.n * c.n + y * c.n + x], im.pixels[p + y + x * im.M]);
    }
    forward_transform_3d(t.set, r, nullptr);
    const std::vector<float> s3 = plain_forward(t, blocks, c.k);
    expect_same_bits(r.spectra_3d.get(), s3.data(), r.nnk);
    inverse_transform_3d(t.set, r);
    const std::vector<float> back = plain_inverse(t, s3, c.k);
    expect_same_bits(r.blocks.get(), back.data(), r.nnk);
  }
}

// With A = D and B = D transposed, the forward step is D * X * D^T and the inverse D^T * S * D,
// which cancel for an orthonormal D. Along the group the same DCT matrix serves both directions,
// since the inverse applies it transposed. Rounding remains, hence a tolerance instead of equal
// bits.
TEST(GroupTransforms, OrthonormalRoundTripsReturnTheBlocks) {
  for (bool haar : {true, false}) {
    for (int k : {1, 2, 8, 64}) {
      SCOPED_TRACE(testing::Message() << (haar ? "Haar" : "DCT") << " along " << k);
      const int n = 4;
      const std::vector<float> D = fixtures::dct_matrix(n);
      const Transforms t(n, k, D, fixtures::transposed(D, n), haar,
                         [](int len, int) { return fixtures::dct_matrix(len); });
      const Image im = random_group(12, 12, n, k, 9);
      GroupRecord r = gather_group(im.geometry(n), im.pixels.data(), false, 0);
      const std::vector<float> blocks(r.blocks.get(), r.blocks.get() + r.nnk);
      forward_transform_3d(t.set, r, nullptr);
      if (k == 1) {  // one value along the group: the 3-D spectrum is the 2-D one
        expect_same_bits(r.spectra_3d.get(), r.spectra_2d.get(), r.nnk);
      }
      inverse_transform_3d(t.set, r);
      for (int i = 0; i < r.nnk; ++i) ASSERT_NEAR(r.blocks.get()[i], blocks[i], 2e-6f) << i;
    }
  }
}

// Products with 1 and sums with 0 are exact, so equality can be demanded. What remains visible is
// the change of layout: pixel j of block i moves from i * n * n + j to j * k + i.
TEST(GroupTransforms, IdentityMatricesGiveTheBlocksAsSpectra) {
  const int n = 3, k = 4;
  for (bool nonseparable : {false, true}) {
    const int side = nonseparable ? n * n : n;
    const Transforms t(n, k, fixtures::identity(side), fixtures::identity(side), false,
                       [](int len, int) { return fixtures::identity(len); });
    const Image im = random_group(7, 8, n, k, 3);
    GroupRecord r = gather_group(im.geometry(n), im.pixels.data(), false, 0);
    forward_transform_3d(t.set, r, nullptr);
    for (int i = 0; i < k; ++i)
      for (int j = 0; j < n * n; ++j) ASSERT_EQ(r.spectra_3d.get()[j * k + i], r.block(i)[j]);
  }
}

TEST(SpectrumCache, SecondUseCopiesTheStoredSpectrum) {
  const int n = 3, k = 2;
  // The Haar flag is set, so no matrices along the group are supplied and the callback returns
  // empty ones.
  const Transforms t(n, k, random_values(9, 1), random_values(9, 2), true,
                     [](int, int) { return std::vector<float>(); });
  Image im = random_group(6, 6, n, k, 4);
  const int positions = im.M * im.N;
  SpectrumCache cache = make_spectrum_cache(positions, n);
  ASSERT_TRUE(cache.present());
  // Reference without a cache: the first use of the cache, which fills it, must give the same
  // bits.
  GroupRecord plain = gather_group(im.geometry(n), im.pixels.data(), false, 0);
  forward_transform_3d(t.set, plain, nullptr);
  GroupRecord first = gather_group(im.geometry(n), im.pixels.data(), false, 0);
  forward_transform_3d(t.set, first, &cache);
  expect_same_bits(first.spectra_3d.get(), plain.spectra_3d.get(), first.nnk);
  // The cache is indexed by the zero-based top-left pixel of a block, with n * n coefficients for
  // each position.
  const int p = im.table[0] - 1;
  EXPECT_EQ(cache.computed.get()[p], 1);
  // A marked slot proves that the next group reads the cache instead of
  // transforming the block again.
  kernels::set_f32(42.0f, cache.spectra.get() + p * n * n, n * n);
  GroupRecord second = gather_group(im.geometry(n), im.pixels.data(), false, 0);
  forward_transform_3d(t.set, second, &cache);
  // Block 0 has its coefficients at j * k + 0 in the 2-D spectra, so the stride k picks out just
  // the marked block.
  for (int j = 0; j < n * n; ++j) EXPECT_EQ(second.spectra_2d.get()[j * k], 42.0f);
  // A cache too large to allocate comes back as not present instead of throwing.
  EXPECT_FALSE(make_spectrum_cache(std::int64_t{1} << 40, n).present());
}

TEST(GatherScatter, BlocksOfEverySliceStayInTheirSlice) {
  const int M = 5, N = 4, P = 3, n = 2;
  Image im{M, N, P, random_values(M * N * P, 8), {}, 3, 1};
  // Top-left pixels (3, 2) of slice 2, (0, 0) of slice 1 and (3, 2) again.
  const int a = 3 + 2 * M + 2 * M * N, b = M * N;
  im.table = {a + 1, b + 1, a + 1};
  const GroupGeometry geo = im.geometry(n);
  GroupRecord r = gather_group(geo, im.pixels.data(), false, 0);
  std::vector<float> out(M * N * P, 0.0f);
  scatter_group(geo, out.data(), false, 0, r);
  std::vector<float> expected(M * N * P, 0.0f);
  // The block at a is listed twice, so its pixels must be added twice; overwriting instead of
  // accumulating would fail here.
  for (int p : {a, b, a})
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) expected[p + y + x * M] += im.pixels[p + y + x * M];
  expect_same_bits(out.data(), expected.data(), out.size());
}

TEST(GatherScatter, StackedSpectraRoundTripAndSlotsPastTheGroupStayZero) {
  const int n = 2, nn = 4, d = 4, G = 2;
  // Group 0 has 3 blocks, group 1 has 4.
  Image im{4, 4, 1, {}, {1, 2, 3, 0, 1, 2, 5, 6}, d, G};
  const std::vector<float> stacked = random_values(nn * d * G, 6);
  std::vector<float> out(nn * d * G, 0.0f);
  for (int g = 0; g < G; ++g) {
    // In stacked form the slot follows from the group and the place in it, not from the pixel
    // position in the table, which here only sets the group length. For g = 1, i = 2, j = 3 the
    // element is 4 * (4 + 2) + 3 = 27, stored in the record at 3 * 4 + 2 = 14.
    const GroupRecord r = gather_group(im.geometry(n), stacked.data(), true, g);
    for (int i = 0; i < r.k; ++i)
      for (int j = 0; j < nn; ++j)
        ASSERT_EQ(r.spectra_3d.get()[j * r.k + i], stacked[nn * (d * g + i) + j]);
    scatter_group(im.geometry(n), out.data(), true, g, r);
  }
  for (int e = 0; e < nn * d * G; ++e) {
    // Group 0 fills three of its four slots, so elements 12 to 15 must keep their initial zeros
    // although the input holds random values there.
    const bool past_group_0 = e >= 3 * nn && e < 4 * nn;
    ASSERT_EQ(out[e], past_group_0 ? 0.0f : stacked[e]) << e;
  }
}

// The limit is what one block of the allocator holds, (2^31 - 1 - 40) / 4
// four-byte elements; a size past it is refused before anything is allocated.
TEST(BufferSize, UpToWhatOneAllocatorBlockHolds) {
  // The cases sit on both sides of the limit. 65536 * 32769 = 2147549184 no longer fits an int and
  // must be judged in 64 bits; INT64_MAX would overflow if the check multiplied the count by the
  // element size.
  const struct {
    std::int64_t count;
    bool fits;
  } cases[] = {
      {0, true},          {1, true},          {536870901, true},
      {536870902, false}, {INT_MAX, false},   {std::int64_t{65536} * 32769, false},
      {-1, false},        {INT64_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(fits_buffer(c.count), c.fits);
    if (c.fits) {
      EXPECT_EQ(buffer_size(c.count), c.count);
    } else {
      EXPECT_THROW(buffer_size(c.count), std::bad_alloc);
    }
  }
  // The limit is declared in two places, and this keeps them equal when either one changes.
  EXPECT_EQ(kMaxBufferWords, kernels::kMaxBlockWords);
}

// Records of 256 x 256 blocks: 8192 of them are the first count past the
// limit; 32769 and 65537 once made nn * k wrap around the int range, the
// second to a small positive size.
TEST(BufferSize, RecordsPastTheLimitAreRefusedBeforeAllocating) {
  for (const int k : {2, 8192, 32769, 65537}) {
    SCOPED_TRACE(k);
    // A 256 x 256 block has a single position in an image of that size, so every entry is 1.
    const std::vector<std::int32_t> column(k, 1);
    const GroupGeometry geo{256, 256, 1, 256, 1, k, column.data(), false};
    // The product is formed in 64 bits, as it would overflow an int for the two largest k. At 8192
    // it is 536870912, eleven above the limit.
    if (std::int64_t{65536} * k <= kMaxBufferWords) {
      EXPECT_EQ(make_record(geo, 0).nnk, 65536 * k);
    } else {
      EXPECT_THROW(make_record(geo, 0), std::bad_alloc);
    }
  }
}

// Only the run before the first 0 counts: {9, 0, 5, 6, ...} has length 1 whatever follows. Five
// entries round down to 4, a full column of 8 ends without a 0, and an empty group stays at 0 with
// rounding too.
TEST(GroupLength, LeadingEntriesRoundedDownToAPowerOfTwo) {
  const struct {
    std::vector<std::int32_t> column;
    bool pow2;
    int k;
  } cases[] = {
      {{3, 4, 5, 6, 7, 0, 0, 0}, false, 5}, {{3, 4, 5, 6, 7, 0, 0, 0}, true, 4},
      {{3, 4, 5, 6, 7, 8, 9, 2}, true, 8},  {{0, 4, 5, 0, 0, 0, 0, 0}, true, 0},
      {{0, 4, 5, 0, 0, 0, 0, 0}, false, 0}, {{9, 0, 5, 6, 0, 0, 0, 0}, true, 1},
  };
  for (const auto& c : cases) {
    const GroupGeometry geo{10, 10, 1, 1, 1, 8, c.column.data(), c.pow2};
    EXPECT_EQ(group_length(geo, 0), c.k);
  }
}

}  // namespace
}  // namespace cofil::group_tools
