// Starts one POSIX thread per work record and joins them all. The workers share only read-only
// inputs and write disjoint outputs, so nothing is locked.
#pragma once

#include <pthread.h>

#include <vector>

namespace cofil {

using ThreadEntry = void* (*)(void*);
using ThreadCreateFn = int (*)(pthread_t*, const pthread_attr_t*, ThreadEntry, void*);

struct ThreadRunStatus {
  int error = 0;    // 0, or what `create` returned for thread number `started`
  int started = 0;  // threads that were started, and joined
};

// Starts `entry(args[i])` for i = 0 ... count - 1. When a thread fails to start, no further
// thread is started; those already running are joined before the failure is returned.
ThreadRunStatus start_and_join(int count, ThreadEntry entry, void* const* args,
                               ThreadCreateFn create = pthread_create);

template <class Record>
ThreadRunStatus run_threads(std::vector<Record>& records, ThreadEntry entry,
                            ThreadCreateFn create = pthread_create) {
  std::vector<void*> args;
  args.reserve(records.size());
  for (Record& record : records) args.push_back(&record);
  return start_and_join(static_cast<int>(args.size()), entry, args.data(), create);
}

}  // namespace cofil
