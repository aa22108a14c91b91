/*
 * Tests the window layer: procedure subclassing and its undoing, messages posted or sent from
 * other threads, the per-thread active window, the wake hook, and receipts that run when the pump
 * takes a message. Each procedure appends to the shared gCalls record, and tests clear it before
 * each step they check. Windows are created on the test thread, so that thread's pump dispatches
 * their messages.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win/system/last_error.h"
#include "platform/win/windows/window.h"

namespace {

std::vector<std::string> gCalls;

LRESULT BaseProc(HWND, UINT msg, WPARAM, LPARAM) {
  gCalls.push_back("base");
  // Returning msg + 1 shows which message reached the base: 41 answers 42 and 9 answers 10.
  return static_cast<LRESULT>(msg) + 1;
}

WNDPROC gPreviousA = nullptr;
LRESULT ProcA(HWND h, UINT msg, WPARAM w, LPARAM l) {
  gCalls.push_back("A");
  // Each subclass chains through CallWindowProcA to the procedure saved when it was installed.
  return CallWindowProcA(gPreviousA, h, msg, w, l);
}

WNDPROC gPreviousB = nullptr;
LRESULT ProcB(HWND h, UINT msg, WPARAM w, LPARAM l) {
  gCalls.push_back("B");
  return CallWindowProcA(gPreviousB, h, msg, w, l);
}

// Takes and dispatches queued messages until none are left.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, true)) DispatchMessageA(&msg);
}

TEST(WindowProcedures, ChainAndRestoreInAnyOrder) {
  HWND h = CreateWindowHandle(BaseProc);
  gPreviousA = reinterpret_cast<WNDPROC>(SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ProcA)));
  gPreviousB = reinterpret_cast<WNDPROC>(SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ProcB)));
  gCalls.clear();
  EXPECT_EQ(SendMessageA(h, 41, 0, 0), 42);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"B", "A", "base"}));

  // Restoring the inner subclass first: B's saved procedure is the one it chains to.
  SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gPreviousB));
  gCalls.clear();
  SendMessageA(h, 1, 0, 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"A", "base"}));
  SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gPreviousA));
  gCalls.clear();
  SendMessageA(h, 1, 0, 0);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"base"}));
  DestroyWindow(h);
}

TEST(WindowProcedures, BadHandlesFailWithoutCrashing) {
  HWND bogus = reinterpret_cast<HWND>(0x7777);
  // Clearing the error first means the check below sees only what this failing call sets.
  SetLastError(0);
  EXPECT_EQ(SetWindowLongA(bogus, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(BaseProc)), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(PostMessageA(bogus, 1, 0, 0), FALSE);
  EXPECT_EQ(SendMessageA(nullptr, 1, 0, 0), 0);
  HWND h = CreateWindowHandle(BaseProc);
  DestroyWindow(h);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(PostMessageA(h, 1, 0, 0), FALSE);
}

LRESULT RecordProc(HWND, UINT msg, WPARAM w, LPARAM l) {
  gCalls.push_back(std::to_string(msg) + ":" + std::to_string(w) + ":" + std::to_string(l));
  return 0;
}

TEST(MessageQueues, PostedFromAnotherThreadArrivesOnTheOwner) {
  HWND h = CreateWindowHandle(RecordProc);
  DWORD owner = GetCurrentThreadId();
  DWORD poster = 0;
  std::thread([&] {
    poster = GetCurrentThreadId();
    // The poster is joined before the owner waits, so all 100 messages are queued and arrive in
    // posting order. 0x3C4 shows as 964 in the record.
    for (int i = 0; i < 100; ++i) PostMessageA(h, 0x3C4, static_cast<WPARAM>(i), -i);
  }).join();
  EXPECT_NE(owner, poster);
  gCalls.clear();
  ASSERT_TRUE(WaitMessageA(std::chrono::milliseconds(1000)));
  Drain();
  ASSERT_EQ(gCalls.size(), 100u);
  EXPECT_EQ(gCalls.front(), "964:0:0");
  EXPECT_EQ(gCalls.back(), "964:99:-99");
  DestroyWindow(h);
}

TEST(MessageQueues, SendFromAnotherThreadIsAnsweredByTheOwnersPump) {
  HWND h = CreateWindowHandle(BaseProc);
  LRESULT answer = 0;
  std::thread sender([&] { answer = SendMessageA(h, 9, 0, 0); });
  // The sender blocks until this thread's pump answers, so Drain must run before join or both
  // threads would wait for ever.
  while (!WaitMessageA(std::chrono::milliseconds(10))) {
  }
  Drain();
  sender.join();
  EXPECT_EQ(answer, 10);
  DestroyWindow(h);
}

TEST(MessageQueues, ActiveWindowIsPerThreadAndClearedOnDestroy) {
  HWND h = CreateWindowHandle(BaseProc);
  SetActiveWindow(h);
  EXPECT_EQ(GetActiveWindow(), h);
  // Starting from a non-null value shows that the other thread really read null.
  HWND other = reinterpret_cast<HWND>(1);
  std::thread([&] { other = GetActiveWindow(); }).join();
  EXPECT_EQ(other, nullptr);
  DestroyWindow(h);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

}  // namespace

namespace {

TEST(MessageQueues, WakeHookRunsForEveryMessageQueuedForItsThread) {
  HWND h = CreateWindowHandle(BaseProc);
  const DWORD owner = GetCurrentThreadId();
  std::atomic<int> wakes{0};
  win::SetMessageWakeHook([&] { ++wakes; });
  std::thread([&] {
    PostMessageA(h, 1, 0, 0);
    PostThreadMessageA(owner, 2, 0, 0);
  }).join();
  // A post to a window and a post to the thread each wake the owner once.
  EXPECT_EQ(wakes.load(), 2);
  win::SetMessageWakeHook(nullptr);
  PostMessageA(h, 3, 0, 0);
  EXPECT_EQ(wakes.load(), 2);
  // Draining clears the queued messages so none reach the next window.
  Drain();
  DestroyWindow(h);
}

}  // namespace

namespace {

LRESULT CountingProc(HWND, UINT, WPARAM, LPARAM) {
  gCalls.push_back("dispatched");
  return 0;
}

TEST(MessageQueues, ReceiptRunsOnceThePumpTakesTheMessage) {
  HWND h = CreateWindowHandle(CountingProc);
  std::vector<std::string> taken;
  std::thread([&] {
    for (int i = 0; i < 2; ++i) {
      win::PostMessageWithReceipt(h, 1, 0, 0, [&taken, i] {
        taken.push_back("taken " + std::to_string(i));
        gCalls.push_back("taken");
      });
    }
  }).join();
  gCalls.clear();
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, false));
  // Peeking without removing must not run the receipt.
  EXPECT_TRUE(taken.empty()) << "a look without taking";
  ASSERT_TRUE(PeekMessageA(&msg, true));
  DispatchMessageA(&msg);
  EXPECT_EQ(taken, (std::vector<std::string>{"taken 0"}));
  EXPECT_EQ(gCalls, (std::vector<std::string>{"taken", "dispatched"})) << "taken before it is dispatched";
  Drain();
  EXPECT_EQ(taken.size(), 2u);

  // The receipt runs outside the queue's lock: it may post again.
  bool followed = false;
  // The receipt may post again. Both the second and the third message are then dispatched, giving
  // two calls.
  win::PostMessageWithReceipt(h, 2, 0, 0, [&] { followed = PostMessageA(h, 3, 0, 0) != FALSE; });
  gCalls.clear();
  Drain();
  EXPECT_TRUE(followed);
  EXPECT_EQ(gCalls.size(), 2u);

  DestroyWindow(h);
  bool ran = false;
  // Posting to a destroyed window fails, and its receipt never runs.
  EXPECT_EQ(win::PostMessageWithReceipt(h, 4, 0, 0, [&] { ran = true; }), FALSE);
  Drain();
  EXPECT_FALSE(ran) << "a failed post has nothing to take";
}

}  // namespace
