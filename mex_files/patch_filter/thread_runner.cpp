// Thread start and join with clean failure: a thread that did not start is never joined.
#include "thread_runner.hpp"

namespace cofil {

ThreadRunStatus start_and_join(int count, ThreadEntry entry, void* const* args,
                               ThreadCreateFn create) {
  std::vector<pthread_t> threads(count > 0 ? count : 0);
  ThreadRunStatus status;
  for (; status.started < count; ++status.started) {
    status.error = create(&threads[status.started], nullptr, entry, args[status.started]);
    if (status.error != 0) break;
  }
  for (int i = 0; i < status.started; ++i) pthread_join(threads[i], nullptr);
  return status;
}

}  // namespace cofil
