/*
 * Measures working time, either by adding up the spans between EnterFrame and LeaveFrame or by
 * reading the thread's CPU clock.
 */
#include "engine/work_clock.hpp"

#include <time.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
double busySeconds = 0;
double enteredAt = -1;  // < 0: outside a callback
double NowSeconds() { return emscripten_get_now() / 1000.0; }
}  // namespace

// Includes the span still open: 2.0 busy seconds, entered at 10.0 and read at 10.5, give 2.5.
double WorkClock::Seconds() { return busySeconds + (enteredAt >= 0 ? NowSeconds() - enteredAt : 0.0); }
void WorkClock::EnterFrame() {
  // A repeated call keeps the first start time.
  if (enteredAt < 0) enteredAt = NowSeconds();
}
void WorkClock::LeaveFrame() {
  if (enteredAt < 0) return;
  busySeconds += NowSeconds() - enteredAt;
  enteredAt = -1;
}
#else
double WorkClock::Seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
void WorkClock::EnterFrame() {}
void WorkClock::LeaveFrame() {}
#endif

}  // namespace engine
