/*
 * Sends an event either to another thread's message queue or to the calling thread's own runtime
 * queue. POST and PostOnce differ only in the `once` flag that Enqueue honours.
 */
#include "platform/rt/post.h"

#include "platform/rt/event_loop.h"
#include "platform/rt/thread_state.h"
#include "platform/win/windows/window.h"

namespace {

BOOL Post(int event, int field, LONG thread, bool once) {
  using namespace rt::detail;
  // A back-end thread posting to the window thread does not become a runtime thread.
  if (thread != 0 && thread != static_cast<LONG>(GetCurrentThreadId())) {
    return PostFromAnotherThread(thread, event, field) ? TRUE : FALSE;
  }
  ThreadState& self = CurrentThread();
  // Events posted while a window's raw message is being dispatched stay with that window;
  // otherwise TargetWindow decides.
  rt::Window* window = self.dispatching ? self.dispatching : rt::TargetWindow();
  Enqueue(self, PendingEvent{event, field, window, 0, {}}, once);
  return TRUE;
}

}  // namespace

BOOL POST(int event, int field, LONG thread) { return Post(event, field, thread, false); }

BOOL PostOnce(int event, int field, LONG thread) { return Post(event, field, thread, true); }
