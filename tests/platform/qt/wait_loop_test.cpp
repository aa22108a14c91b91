/*
 * Checks that WaitLoop::Run returns early when a thread message arrives, from another thread or
 * queued beforehand, or when WaitLoop::Wake is called, and otherwise returns once its time bound
 * passes; the waking message stays queued. A last test counts Qt User events to check that a burst
 * of window messages raises one wake-up until the queue is emptied.
 */
#include "platform/qt/wait_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

#include "platform/win/windows/messages.h"
#include "platform/win/windows/window.h"

namespace qtscreen {
namespace {

using std::chrono::milliseconds;

TEST(WaitLoop, EndsWhenAnotherThreadPostsAMessage) {
  WaitLoop wait;
  const DWORD self = GetCurrentThreadId();
  std::thread poster([self] {
    std::this_thread::sleep_for(milliseconds(50));
    PostThreadMessageA(self, WM_NULL, 0, 0);
  });
  QElapsedTimer clock;
  clock.start();
  wait.Run(milliseconds(10000));
  // A bound far below the 10000 ms limit shows that the post, not the timeout, ended the wait.
  EXPECT_LT(clock.elapsed(), 5000);
  poster.join();
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, true));
}

TEST(WaitLoop, EndsWhenTheUserActsOrTheTimeIsUp) {
  WaitLoop wait;
  QElapsedTimer clock;
  clock.start();
  wait.Run(milliseconds(60));
  EXPECT_GE(clock.elapsed(), 55);
  EXPECT_LT(clock.elapsed(), 3000);

  // The timer can fire only while Run waits on this thread, so Run has to let Qt's timers run.
  QTimer::singleShot(20, [] { WaitLoop::Wake(); });
  clock.restart();
  wait.Run(milliseconds(10000));
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST(WaitLoop, AMessageAlreadyQueuedNeedsNoWait) {
  WaitLoop wait;
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
  QElapsedTimer clock;
  clock.start();
  wait.Run(milliseconds(10000));
  EXPECT_LT(clock.elapsed(), 1000);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, true));
}

// Counts the wake-up events Qt delivers to any object.
class WakeEventCounter final : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() == QEvent::User) ++count;
    return QObject::eventFilter(target, event);
  }
};

TEST(WaitLoop, OneWakeUpWaitsAtATimeWhateverTheMessagesQueued) {
  WaitLoop wait;
  WakeEventCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  HWND h = CreateWindowHandle(nullptr);
  std::thread([h] {
    for (int i = 0; i < 1000; ++i) PostMessageA(h, WM_NULL, 0, 0);
  }).join();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(counter.count, 1);

  // Once it has been delivered, the next message brings another.
  MSG msg;
  while (PeekMessageA(&msg, true)) {
  }
  std::thread([h] { PostMessageA(h, WM_NULL, 0, 0); }).join();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(counter.count, 2);
  QCoreApplication::instance()->removeEventFilter(&counter);
  while (PeekMessageA(&msg, true)) {
  }
  DestroyWindow(h);
}

}  // namespace
}  // namespace qtscreen
