/*
 * Exercises the runtime event loop over Win32-style windows: how posted messages become events
 * that rt::PollEvent and rt::Accept hand out, how events wait for their own window while a modal
 * window is the target, how window timers follow an rt::DrivenClock, and how posts from another
 * thread wake the owner. The fixture swaps in the driven clock and closes every open window
 * afterwards. Tests subclass a frame's procedure with SlotProc or NoticeProc, chaining to the
 * previous procedure kept in gPrevious, and Drain collects events with the thread's tSlot at each
 * poll.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/rt/clock.h"
#include "platform/rt/event_loop.h"
#include "platform/rt/events.h"
#include "platform/rt/post.h"
#include "platform/rt/props.h"
#include "platform/rt/system.h"
#include "platform/rt/thread.h"
#include "platform/win/windows/messages.h"
#include "platform/win/windows/window.h"

namespace {

const rt::WindowDef kPlain{.label = "TEST", .caption = "Plain"};

// One polled event, with tSlot as it stood when that event was taken.
struct Delivered {
  int event;
  int field;
  LPARAM slot;
};

// Per-thread slot a subclassing procedure writes, as the toolkit's alert procedure does.
thread_local LPARAM tSlot = 0;
WNDPROC gPrevious = nullptr;
LRESULT SlotProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_USER + 1) {
    tSlot = l;
    POST(EVENT::User, 0, 0);
    return 0;
  }
  return CallWindowProcA(gPrevious, h, msg, w, l);
}

// Polls until the window has no event; tSlot is read after each poll, so each entry shows the last
// raw message the procedure saw by then.
std::vector<Delivered> Drain(rt::Window& w) {
  std::vector<Delivered> seen;
  while (rt::PollEvent(w)) seen.push_back({EVENT(), FIELD(), tSlot});
  return seen;
}

std::vector<int> Events(const std::vector<Delivered>& seen) {
  std::vector<int> events;
  for (const Delivered& d : seen) events.push_back(d.event);
  return events;
}

class EventLoop : public ::testing::Test {
 protected:
  // Timers advance only by clock_->Advance; UseClock returns the clock it replaced, which TearDown
  // puts back.
  void SetUp() override {
    clock_ = std::make_shared<rt::DrivenClock>();
    previousClock_ = rt::UseClock(clock_);
  }
  // Closing every window, topmost first, keeps one test's windows and events out of the next.
  void TearDown() override {
    while (rt::Window* w = rt::TopWindow()) rt::CloseWindow(*w);
    rt::UseClock(previousClock_);
  }
  // A window whose frame runs `procedure` first, beneath a modal window; both are drained.
  std::pair<rt::Window*, rt::Window*> OpenBeneathAModal(WNDPROC procedure) {
    rt::Window* main = rt::OpenWindow(kPlain);
    // Main's OpenWindow is drained now, while the modal's stays queued for the test to see.
    Drain(*main);
    rt::WindowDef modalDef = kPlain;
    modalDef.caption = "Modal";
    rt::Window* modal = rt::OpenWindow(modalDef);
    // Subclassed after the modal opens; gPrevious keeps the old procedure for chaining and
    // restoring.
    gPrevious = reinterpret_cast<WNDPROC>(SetWindowLongA(main->Frame(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
    return {main, modal};
  }

  std::shared_ptr<rt::DrivenClock> clock_;
  std::shared_ptr<rt::Clock> previousClock_;
};

TEST_F(EventLoop, OpenWindowIsTheFirstEventAndTheWindowBecomesActiveAndTarget) {
  rt::Window* w = rt::OpenWindow(kPlain);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->Frame(), w->Client());
  EXPECT_EQ(GetActiveWindow(), w->Frame());
  EXPECT_EQ(rt::SystemProp(PROP::Target), reinterpret_cast<LONG_PTR>(w));
  EXPECT_EQ(w->Prop(0, PROP::Handle), std::to_string(reinterpret_cast<std::uintptr_t>(w->Frame())));
  EXPECT_EQ(w->Prop(0, PROP::ClientHandle), std::to_string(reinterpret_cast<std::uintptr_t>(w->Client())));
  ASSERT_TRUE(rt::PollEvent(*w));
  EXPECT_EQ(EVENT(), EVENT::OpenWindow);
  EXPECT_FALSE(rt::PollEvent(*w));
  rt::CloseWindow(*w);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(rt::SystemProp(PROP::Target), 0);
}

TEST_F(EventLoop, EachEventSeesTheRawMessageThatCausedIt) {
  rt::Window* w = rt::OpenWindow(kPlain);
  gPrevious = reinterpret_cast<WNDPROC>(SetWindowLongA(w->Frame(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SlotProc)));
  Drain(*w);
  PostMessageA(w->Frame(), WM_USER + 1, 0, 11);
  PostMessageA(w->Frame(), WM_USER + 1, 0, 22);
  auto seen = Drain(*w);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].event, EVENT::User);
  // Had both messages been handled before the first poll, both entries would read 22; each event
  // is made as its message is taken.
  EXPECT_EQ(seen[0].slot, 11);
  EXPECT_EQ(seen[1].slot, 22);
}

TEST_F(EventLoop, RuntimeProcedureTurnsMessagesIntoEventsThroughAChainOfSubclasses) {
  rt::Window* w = rt::OpenWindow(kPlain);
  Drain(*w);
  // Subclass twice, restore in the order they were made; the runtime procedure stays last.
  gPrevious = reinterpret_cast<WNDPROC>(SetWindowLongA(w->Frame(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SlotProc)));
  // Before any subclass, the frame's procedure is rt::RuntimeWindowProc.
  EXPECT_EQ(gPrevious, &rt::RuntimeWindowProc);
  PostMessageA(w->Frame(), WM_CLOSE, 0, 0);
  PostMessageA(w->Client(), WM_LBUTTONDOWN, 0, 0);
  PostMessageA(w->Client(), WM_LBUTTONUP, 0, 0);
  PostMessageA(w->Client(), WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(Events(Drain(*w)), std::vector<int>{EVENT::CloseWindow}) << "the loop ends after CloseWindow";
  // After CloseWindow the loop stops with the mouse messages still queued; CancelClose lets it
  // carry on with them.
  EXPECT_FALSE(rt::Accept(*w));
  rt::CancelClose(*w);
  EXPECT_EQ(Events(Drain(*w)), (std::vector<int>{EVENT::MouseDown, EVENT::MouseUp, EVENT::MouseMove}));
  SetWindowLongA(w->Frame(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gPrevious));
  EXPECT_EQ(GetWindowLongA(w->Frame(), GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&rt::RuntimeWindowProc));
}

TEST_F(EventLoop, TimersFollowTheDrivenClockAndDoNotPileUp) {
  rt::WindowDef def = kPlain;
  def.timer = 100;
  rt::Window* w = rt::OpenWindow(def);
  Drain(*w);
  // With timer 100, 99 units of driven time fall one short of the first period.
  clock_->Advance(99);
  EXPECT_TRUE(Drain(*w).empty());
  clock_->Advance(1);
  EXPECT_EQ(Events(Drain(*w)), std::vector<int>{EVENT::Timer});
  // Ten periods pass unattended: one Timer waits, not ten.
  clock_->Advance(1000);
  EXPECT_EQ(Drain(*w).size(), 1u);
  w->SetProp(0, PROP::Timer, 0LL);
  clock_->Advance(1000);
  EXPECT_TRUE(Drain(*w).empty());
}

TEST_F(EventLoop, EventsOfAWindowBeneathWaitForItsLoop) {
  // A raw message to the window beneath: what its procedure posts belongs to it.
  auto [main, modal] = OpenBeneathAModal(SlotProc);
  PostMessageA(main->Frame(), WM_USER + 1, 0, 7);
  PostMessageA(main->Frame(), WM_CLOSE, 0, 0);
  POST(EVENT::User + 5);  // goes to the target: the modal window
  EXPECT_EQ(Events(Drain(*modal)), (std::vector<int>{EVENT::OpenWindow, EVENT::User + 5}));
  rt::CloseWindow(*modal);
  // Closing the modal hands the target and activation back to the window beneath, whose queued
  // events are then drained in order.
  EXPECT_EQ(rt::TargetWindow(), main);
  EXPECT_EQ(GetActiveWindow(), main->Frame());
  auto seen = Drain(*main);
  EXPECT_EQ(Events(seen), (std::vector<int>{EVENT::User, EVENT::CloseWindow}));
  EXPECT_EQ(seen.at(0).slot, 7);
}

// A notice posted once while its window lies beneath a modal one waits there once, however
// often it comes; POST keeps every event, and a notice taken may come again.
thread_local int tNotices = 0;
LRESULT NoticeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_USER + 2) {
    ++tNotices;
    // Here 2000 calls leave one User+2 waiting, while the three POSTs below leave three.
    PostOnce(EVENT::User + 2);
    return 0;
  }
  if (msg == WM_USER + 3) {
    POST(EVENT::User + 3);
    return 0;
  }
  return CallWindowProcA(gPrevious, h, msg, w, l);
}

TEST_F(EventLoop, ANoticePostedOnceWaitsOnceBeneathAModalWindow) {
  auto [main, modal] = OpenBeneathAModal(NoticeProc);
  tNotices = 0;
  HWND frame = main->Frame();
  // A second thread posting too shows that posts from both threads collapse to one notice.
  std::thread back([frame] {
    for (int i = 0; i < 1000; ++i) PostMessageA(frame, WM_USER + 2, 0, 0);
  });
  for (int i = 0; i < 1000; ++i) PostMessageA(frame, WM_USER + 2, 0, 0);
  for (int i = 0; i < 3; ++i) PostMessageA(frame, WM_USER + 3, 0, 0);
  back.join();
  EXPECT_EQ(Events(Drain(*modal)), std::vector<int>{EVENT::OpenWindow});
  EXPECT_EQ(tNotices, 2000) << "every message reached the window beneath";
  rt::CloseWindow(*modal);
  EXPECT_EQ(Events(Drain(*main)), (std::vector<int>{EVENT::User + 2, EVENT::User + 3, EVENT::User + 3, EVENT::User + 3}));

  // With the first notice taken, PostOnce queues again.
  PostMessageA(frame, WM_USER + 2, 0, 0);
  EXPECT_EQ(Events(Drain(*main)), std::vector<int>{EVENT::User + 2}) << "taken, it comes again";
}

TEST_F(EventLoop, MessagesAndEventsFromAnotherThreadWakeTheOwner) {
  // Accept must really block until the other thread posts, so the driven clock is swapped back for
  // the real one.
  rt::UseClock(previousClock_);  // real waiting here
  rt::Window* w = rt::OpenWindow(kPlain);
  Drain(*w);
  LONG owner = THREAD();
  HWND frame = w->Frame();
  std::thread back([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageA(frame, WM_CLOSE, 0, 0);
    // The third argument addresses the owner thread, so the event reaches it even though POST runs
    // on another thread.
    POST(EVENT::User + 1, 3, owner);
  });
  ASSERT_TRUE(rt::Accept(*w));
  EXPECT_EQ(EVENT(), EVENT::CloseWindow);
  rt::CancelClose(*w);
  ASSERT_TRUE(rt::Accept(*w));
  EXPECT_EQ(EVENT(), EVENT::User + 1);
  EXPECT_EQ(FIELD(), 3);
  back.join();
  EXPECT_EQ(POST(EVENT::User, 0, 99999), FALSE);
}

TEST_F(EventLoop, AWindowOutlivesTheDefinitionItWasOpenedFrom) {
  rt::Window* w = nullptr;
  {
    rt::WindowDef def = kPlain;
    def.caption = "Built on the fly";
    w = rt::OpenWindow(def);
  }
  ASSERT_NE(w, nullptr);
  // def went out of scope at the brace, so the window must keep its own caption.
  EXPECT_EQ(w->Def().caption, "Built on the fly");
  EXPECT_EQ(w->Prop(0, PROP::Text), "Built on the fly");
}

TEST_F(EventLoop, UnannouncedKindsAndMisnumberedFieldsRefuseToOpen) {
  rt::WindowDef def = kPlain;
  // Before any announcement here, a window with an Ellipse is refused.
  def.controls = {{.feq = 1, .equate = "A", .kind = rt::Kind::Ellipse}};
  EXPECT_EQ(rt::OpenWindow(def), nullptr);
  rt::AnnounceControlKinds({rt::Kind::Button});
  def.controls = {{.feq = 2, .equate = "A", .kind = rt::Kind::Button}};
  // Announced kinds still need numbering from 1: a sole control numbered 2 is refused.
  EXPECT_EQ(rt::OpenWindow(def), nullptr);
  def.controls = {{.feq = 1, .equate = "A", .kind = rt::Kind::Button}};
  EXPECT_NE(rt::OpenWindow(def), nullptr);
}

}  // namespace
