// Threads that help the main one along (reading and matching ahead of a
// search). Signals are the main thread's to handle: a helper is made with
// every signal blocked, and keeps them so, so that a terminal's resize,
// suspension or hang-up always reaches the thread that acts on it.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace fylo::console {

// How many helpers may run beside the main thread without taking a core
// from it: the cores this process may run on, less one (0 on one core).
int spare_cores();
// Starts count threads running work, each with all signals blocked; fewer,
// or none, where the system makes no more (their work must get done
// without them).
std::vector<std::thread> start_helper_threads(int count, const std::function<void()>& work);

}  // namespace fylo::console
