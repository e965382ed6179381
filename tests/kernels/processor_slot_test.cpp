// The processor slot and its status for made-up processors, and the
// data-cache size from the cache leaves of made-up processors.
#include <gtest/gtest.h>

#include "kernel_test_support.h"

namespace cofil::kernels::testing {
namespace {

struct SlotCase {
  const char* name;
  std::uint32_t ecx;
  std::uint64_t xcr0;
  const char* vendor;
  int slot;
  int status;
};

TEST(ProcessorSlot, FirstMatchingFeatureSetWinsAndTheVendorSetsTheStatus) {
  const std::uint32_t all = kSse3 | kSsse3 | kSse41 | kMovbe | kOsxsave | kAvx;
  const SlotCase cases[] = {
      {"avx", all, 0x7, "GenuineIntel", SLOT_AVX, KS_OK},
      {"avx elsewhere", all, 0x7, "AuthenticAMD", SLOT_AVX, KS_UNKNOWN_VENDOR},
      {"avx state not saved", all, 0x3, "GenuineIntel", SLOT_SSE41, KS_OK},
      {"avx without osxsave", all & ~kOsxsave, 0x7, "GenuineIntel", SLOT_SSE41, KS_OK},
      {"sse4.1", kSse3 | kSsse3 | kSse41, 0, "GenuineIntel", SLOT_SSE41, KS_OK},
      {"ssse3 and movbe", kSse3 | kSsse3 | kMovbe, 0, "GenuineIntel", SLOT_SSSE3_MOVBE, KS_OK},
      {"ssse3", kSse3 | kSsse3, 0, "AuthenticAMD", SLOT_SSSE3, KS_UNKNOWN_VENDOR},
      {"movbe alone", kSse3 | kMovbe, 0, "GenuineIntel", SLOT_SSE3, KS_OK},
      {"nothing", 0, 0, "GenuineIntel", SLOT_BASE, KS_NOT_SUPPORTED},
      {"nothing elsewhere", 0, 0, "AuthenticAMD", SLOT_BASE, KS_NOT_SUPPORTED},
  };
  for (const SlotCase& c : cases) {
    FakeCpu cpu;
    cpu.leaf1_ecx = c.ecx;
    cpu.xcr0 = c.xcr0;
    std::memcpy(cpu.vendor, c.vendor, 12);
    EXPECT_EQ(select_processor_slot_using(cpu.source()), c.status) << c.name;
    EXPECT_EQ(processor_slot(), c.slot) << c.name;
    // XGETBV faults where the OS does not report OSXSAVE: never asked then.
    if (!(c.ecx & kOsxsave)) {
      EXPECT_EQ(cpu.xgetbv_calls, 0) << c.name;
    }
  }
  select_processor_slot();
}

TEST(ProcessorSlot, AFailedQueryTakesTheBaseSlotAndReportsTheFailure) {
  FakeCpu silent;
  silent.answers = false;
  EXPECT_EQ(select_processor_slot_using(silent.source()), KS_NOT_SUPPORTED);
  EXPECT_EQ(processor_slot(), SLOT_BASE);
  FakeCpu no_leaf1 = cpu_for_slot(SLOT_AVX);
  no_leaf1.highest = 0;
  EXPECT_EQ(select_processor_slot_using(no_leaf1.source()), KS_NOT_SUPPORTED);
  EXPECT_EQ(processor_slot(), SLOT_BASE);
  select_processor_slot();
}

TEST(ProcessorSlot, ThisProcessorGetsTheSlotOfItsFeatures) {
  const int status = select_processor_slot();
  EXPECT_TRUE(status == KS_OK || status == KS_UNKNOWN_VENDOR || status == KS_NOT_SUPPORTED);
  if (__builtin_cpu_supports("avx")) {
    EXPECT_EQ(processor_slot(), SLOT_AVX);
  } else if (__builtin_cpu_supports("sse4.1")) {
    EXPECT_EQ(processor_slot(), SLOT_SSE41);
  }
  EXPECT_EQ(select_processor_slot(), status);  // the same answer on every call
}

// Leaf 4 sub-leaf registers for a cache of the given type and geometry.
std::array<std::uint32_t, 4> cache_leaf(std::uint32_t type, std::uint32_t ways,
                                        std::uint32_t partitions, std::uint32_t line,
                                        std::uint32_t sets) {
  return {type, ((ways - 1) << 22) | ((partitions - 1) << 12) | (line - 1), sets - 1, 0};
}

struct CacheCase {
  const char* name;
  FakeCpu cpu;
  int status;
  int size;
};

std::vector<CacheCase> cache_cases() {
  std::vector<CacheCase> cases;
  FakeCpu intel;
  intel.leaf4 = {cache_leaf(1, 8, 1, 64, 64), cache_leaf(2, 8, 1, 64, 64),
                 cache_leaf(3, 16, 1, 64, 1024), cache_leaf(3, 12, 1, 64, 8192)};
  cases.push_back({"largest of leaf 4", intel, KS_OK, 12 * 64 * 8192});
  FakeCpu big_instructions = intel;
  big_instructions.leaf4 = {cache_leaf(2, 16, 1, 64, 8192), cache_leaf(1, 8, 1, 64, 64)};
  cases.push_back({"instruction caches skipped", big_instructions, KS_OK, 8 * 64 * 64});
  FakeCpu only_instructions = intel;
  only_instructions.leaf4 = {cache_leaf(2, 8, 1, 64, 64)};
  cases.push_back({"no data cache", only_instructions, KS_CACHE_UNKNOWN, 0});
  FakeCpu amd = intel;
  std::memcpy(amd.vendor, "AuthenticAMD", 12);
  cases.push_back({"not GenuineIntel", amd, KS_NOT_SUPPORTED, 0});
  FakeCpu old = intel;
  old.highest = 1;
  cases.push_back({"highest leaf 1", old, KS_NOT_SUPPORTED, 0});
  FakeCpu descriptors = intel;
  descriptors.highest = 2;
  descriptors.leaf2 = {0x00430201u, 0x0u, 0x0u, 0x00002C29u};  // 512 KiB L2, 4 MiB L3
  cases.push_back({"largest descriptor", descriptors, KS_OK, 4096 * 1024});
  FakeCpu ignored = descriptors;
  ignored.leaf2 = {0x00430201u, 0x0u, 0x0u, 0x80002C29u};  // bit 31: edx ignored
  cases.push_back({"register with bit 31", ignored, KS_OK, 512 * 1024});
  FakeCpu twice = descriptors;
  twice.leaf2[0] = 0x00430202u;  // iteration count 2
  cases.push_back({"iteration count 2", twice, KS_CACHE_UNKNOWN, 0});
  FakeCpu first_level = descriptors;
  first_level.highest = 3;
  first_level.leaf2 = {0x00002C01u, 0x0u, 0x0u, 0x0u};  // count 1, only an L1 descriptor
  cases.push_back({"first-level descriptors only", first_level, KS_CACHE_UNKNOWN, 0});
  return cases;
}

TEST(DataCacheSize, ComesFromTheCacheLeavesOfGenuineIntelProcessors) {
  for (const CacheCase& c : cache_cases()) {
    int size = -1;
    EXPECT_EQ(data_cache_size_using(c.cpu.source(), &size), c.status) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
  }
  FakeCpu intel;
  EXPECT_EQ(data_cache_size_using(intel.source(), nullptr), KS_NULL_POINTER);
}

TEST(DataCacheSize, IsComputedOnceAndThenCached) {
  EXPECT_EQ(data_cache_size(nullptr), KS_NULL_POINTER);
  int first = -1, second = -1;
  const int status = data_cache_size(&first);
  EXPECT_EQ(data_cache_size(&second), status);
  EXPECT_EQ(first, second);
  int uncached = -1;
  EXPECT_EQ(data_cache_size_using(hardware_cpuid(), &uncached), status);
  EXPECT_EQ(uncached, first);
  EXPECT_TRUE(status == KS_OK ? first > 0 : first == 0);
}

}  // namespace
}  // namespace cofil::kernels::testing
