// Helper threads made with the creating thread's signals blocked, which
// they inherit; the creator's own mask is put back.
#include "console/helper_threads.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <system_error>

namespace fylo::console {

int spare_cores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 0;
  return CPU_COUNT(&cores) - 1;
}

std::vector<std::thread> start_helper_threads(int count, const std::function<void()>& work) {
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  std::vector<std::thread> threads;
  for (int k = 0; k < count; ++k) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the system gives no more threads: the work goes on with fewer
    }
    // Named, so that top and a profiler tell them from the main thread.
    pthread_setname_np(threads.back().native_handle(), "fylo-helper");
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return threads;
}

}  // namespace fylo::console
