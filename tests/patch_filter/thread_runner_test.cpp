// Thread start and join: every record runs; a thread that fails to start stops the start-up, is
// reported, and only the threads started before it are joined.
#include "thread_runner.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace cofil {
namespace {

struct Slot {
  int ran = 0;
};

void* mark_ran(void* slot) {
  static_cast<Slot*>(slot)->ran = 1;
  return nullptr;
}

int create_calls = 0;

int create_failing_third(pthread_t* thread, const pthread_attr_t* attr, ThreadEntry entry,
                         void* arg) {
  if (++create_calls == 3) return EAGAIN;
  return pthread_create(thread, attr, entry, arg);
}

std::vector<int> ran_flags(const std::vector<Slot>& slots) {
  std::vector<int> flags;
  for (const Slot& slot : slots) flags.push_back(slot.ran);
  return flags;
}

TEST(StartAndJoin, RunsEveryRecordOnItsOwnThread) {
  std::vector<Slot> slots(7);
  const ThreadRunStatus status = run_threads(slots, mark_ran);
  EXPECT_EQ(status.error, 0);
  EXPECT_EQ(status.started, 7);
  EXPECT_EQ(ran_flags(slots), std::vector<int>(7, 1));
}

TEST(StartAndJoin, ReportsTheThreadThatDidNotStartAndJoinsThoseThatDid) {
  std::vector<Slot> slots(5);
  create_calls = 0;
  const ThreadRunStatus status = run_threads(slots, mark_ran, create_failing_third);
  EXPECT_EQ(status.error, EAGAIN);
  EXPECT_EQ(status.started, 2);
  EXPECT_EQ(create_calls, 3) << "no thread may be started after a failure";
  EXPECT_EQ(ran_flags(slots), (std::vector<int>{1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace cofil
