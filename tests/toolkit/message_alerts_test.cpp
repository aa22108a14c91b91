/*
 * Drives WinAlert and WinAccept against a runtime window whose frame and client procedures are
 * first replaced by PreviousProc, so every message passed on shows up as a counted call answering
 * 77. The fixture opens the window, drains its start-up events and resets the counters. Each test
 * then alerts messages, sends or posts them, and compares the answer, the PreviousProc calls, the
 * events polled and the thread's alert rows. Session-end tests set the two hooks and read what the
 * hooks saw through globals. TearDown removes alerts, hooks and windows, so no row outlives its
 * test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/rt/event_loop.h"
#include "platform/rt/events.h"
#include "platform/rt/thread.h"
#include "platform/win/windows/messages.h"
#include "platform/win/windows/window.h"
#include "toolkit/alert_state.h"
#include "toolkit/error_state.h"
#include "toolkit/message_alerts.h"
#include "toolkit/session_hooks.h"
#include "toolkit_test_support.h"

namespace {

// MM_MIM_OPEN to MM_MOM_OPEN spans seven messages, which gives the seven rows per handle counted
// later.
constexpr UINT MM_MIM_OPEN = 0x3C1;
constexpr UINT MM_MIM_DATA = 0x3C3;
constexpr UINT MM_MOM_OPEN = 0x3C7;
constexpr LRESULT kPreviousAnswer = 77;

// The procedure in place before the toolkit's: counts its calls and answers 77.
thread_local int tPreviousCalls = 0;
LRESULT PreviousProc(HWND, UINT, WPARAM, LPARAM) {
  ++tPreviousCalls;
  return kPreviousAnswer;
}

// -1 means no hook ran. Otherwise each hook records the logoff flag WinAccept passed it, and
// OkToEnd answers gOkAnswer.
LONG gLogoffSeen = -1;
LONG gOkAnswer = 1;
int gEndCalls = 0;
LONG OkToEnd(LONG logoff) {
  gLogoffSeen = logoff;
  return gOkAnswer;
}
LONG EndNow(LONG logoff) {
  gLogoffSeen = logoff;
  ++gEndCalls;
  return 0;
}

// The runtime keeps the definition for the window's life.
const rt::WindowDef kAlertWindow{.label = "ALERTS", .caption = "Alerts"};

// Reads the handle's current procedure, to tell whether WinAccept or PreviousProc is installed.
WNDPROC ProcOf(HWND h) { return reinterpret_cast<WNDPROC>(GetWindowLongA(h, GWL_WNDPROC)); }

class Alerts : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = rt::OpenWindow(kAlertWindow);
    ASSERT_NE(window_, nullptr);
    frame_ = window_->Frame();
    client_ = window_->Client();
    // PreviousProc must be in place before any alert, so that WinAlert records it as the procedure
    // to chain to.
    for (HWND h : {frame_, client_}) SetWindowLongA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviousProc));
    Events();
    tPreviousCalls = 0;
    gLogoffSeen = -1;
    gOkAnswer = 1;
    gEndCalls = 0;
  }
  void TearDown() override {
    // Without the argument-less WinAlert the rows would stay in the thread's alert state for the
    // next test. Clearing the hooks keeps a stale hook from being called later.
    WinAlert();
    kx_SetOkToEndSessionHandler(nullptr);
    kx_SetEndSessionHandler(nullptr);
    while (rt::Window* w = rt::TopWindow()) rt::CloseWindow(*w);
  }

  // Polls until the window's queue is empty and collects each event's number.
  std::vector<int> Events() {
    std::vector<int> seen;
    while (rt::PollEvent(*window_)) seen.push_back(EVENT());
    return seen;
  }

  rt::Window* window_ = nullptr;
  HWND frame_ = nullptr;
  HWND client_ = nullptr;
};

TEST_F(Alerts, ActionBitsDecideAnswerPassOnAndEvent) {
  // Each pass changes only the action of the existing rows. Bit 2 passes the message on and
  // answers 77; otherwise bit 1 answers 1, else the answer is 0. For example, action 5 answers 1
  // and posts KX_EVENT_BASE, while action 12 posts only the runtime Accepted event because bit 8
  // wins over bit 4.
  for (LONG action = 0; action < 16; ++action) {
    WinAlert(WM_LBUTTONDOWN, WM_LBUTTONDOWN, action);
    tPreviousCalls = 0;
    LRESULT answer = SendMessageA(frame_, WM_LBUTTONDOWN, 0, 5);
    LRESULT expected = (action & 2) ? kPreviousAnswer : (action & 1) ? 1 : 0;
    EXPECT_EQ(answer, expected) << "action " << action;
    EXPECT_EQ(tPreviousCalls, (action & 2) ? 1 : 0) << "action " << action;
    std::vector<int> expectedEvents;
    if (action & 8) {
      expectedEvents = {EVENT::Accepted};
    } else if (action & 4) {
      expectedEvents = {KX_EVENT_BASE};
    }
    EXPECT_EQ(Events(), expectedEvents) << "action " << action;
  }
  // Every WinAlert after the first changed only the action: one row per handle, and the
  // handles still chain to the procedure that was there before.
  EXPECT_EQ(hw::ThreadAlerts().WA.size(), 2u);
  for (const auto& row : hw::ThreadAlerts().WA) EXPECT_EQ(row.RETURNTO, &PreviousProc);
  EXPECT_EQ(ProcOf(frame_), &WinAccept);
}

TEST_F(Alerts, NativeEventsTranslateOnlyTheirMessages) {
  struct Case {
    UINT message;
    std::vector<int> events;
  } cases[] = {
      {WM_CLOSE, {EVENT::CloseWindow}},    {WM_NCMOUSEMOVE, {EVENT::MouseMove}}, {WM_TIMER, {EVENT::Timer}},
      {WM_NCRBUTTONDOWN, {EVENT::Accepted}}, {WM_MBUTTONUP, {EVENT::MouseUp}},     {WM_PAINT, {}},
  };
  for (const auto& c : cases) {
    // With bit 8 each message maps to its runtime event. WM_PAINT has none, so nothing is posted
    // for it.
    WinAlert(c.message, c.message, 8);
    SendMessageA(frame_, c.message, 0, 0);
    auto events = Events();
    // Cancelling the close keeps the fixture's window for the rows that follow.
    if (c.message == WM_CLOSE) rt::CancelClose(*window_);
    EXPECT_EQ(events, c.events) << c.message;
  }
}

TEST_F(Alerts, WheelCountsAtTheClientAndPaintAtTheFrame) {
  // The first alert takes the default action 6. A wheel message at the frame finds the frame's
  // row, which does not count there, so WinAccept passes it on without an event. At the client it
  // both passes on and posts. Paint with action 4 counts only at the frame, where it answers 0.
  WinAlert(WM_MOUSEWHEEL);
  WinAlert(WM_PAINT, WM_PAINT, 4);
  struct Case {
    HWND* to;
    UINT message;
    LRESULT answer;
    int previousCalls;
    std::vector<int> events;
  } cases[] = {
      {&frame_, WM_MOUSEWHEEL, kPreviousAnswer, 1, {}},
      {&client_, WM_MOUSEWHEEL, kPreviousAnswer, 1, {KX_EVENT_BASE}},
      {&frame_, WM_PAINT, 0, 0, {KX_EVENT_BASE}},
      {&client_, WM_PAINT, kPreviousAnswer, 1, {}},
  };
  for (const auto& c : cases) {
    tPreviousCalls = 0;
    EXPECT_EQ(SendMessageA(*c.to, c.message, 0, 0), c.answer) << c.message;
    EXPECT_EQ(tPreviousCalls, c.previousCalls) << c.message;
    EXPECT_EQ(Events(), c.events) << c.message;
  }
}

TEST_F(Alerts, OmittedAndBackwardArgumentsLeaveTheWindowAlone) {
  // Neither call adds rows, so PreviousProc stays installed. WinAlert(5) then adds one row per
  // handle with the default action, and only the client row is marked as the client area.
  WinAlert(std::nullopt, 7, 4);
  WinAlert(10, 5);
  EXPECT_TRUE(hw::ThreadAlerts().WA.empty());
  EXPECT_EQ(ProcOf(frame_), &PreviousProc);

  WinAlert(5);
  ASSERT_EQ(hw::ThreadAlerts().WA.size(), 2u);
  for (const auto& row : hw::ThreadAlerts().WA) {
    EXPECT_EQ(row.MESSAGE, 5);
    EXPECT_EQ(row.ACTION, KX_ALERT_DEFAULT_ACTION);
    EXPECT_EQ(row.ISCLIENTAREA, row.HANDEL == client_ ? 1 : 0);
  }
}

TEST_F(Alerts, RemovingNeedsAnActiveWindow) {
  // Seven messages on two handles make 14 rows. With no active window the removal finds no current
  // window, so the rows and WinAccept stay in place.
  WinAlert(MM_MIM_OPEN, MM_MOM_OPEN, 6);
  SetActiveWindow(nullptr);
  WinAlert();
  EXPECT_EQ(hw::ThreadAlerts().WA.size(), 2u * 7u);
  EXPECT_EQ(ProcOf(client_), &WinAccept);

  SetActiveWindow(frame_);
  WinAlert();
  EXPECT_TRUE(hw::ThreadAlerts().WA.empty());
  EXPECT_EQ(ProcOf(frame_), &PreviousProc);
  EXPECT_EQ(ProcOf(client_), &PreviousProc);
}

TEST_F(Alerts, SlotsHoldTheLatestMessage) {
  WinAlert(MM_MIM_OPEN, MM_MOM_OPEN, 6);
  // Both sends happen before polling. The single waiting event then reads the slot, which the
  // second message overwrote.
  SendMessageA(frame_, MM_MIM_DATA, 0, 11);
  SendMessageA(frame_, MM_MIM_DATA, 0, 22);
  std::vector<LPARAM> seen;
  while (rt::PollEvent(*window_)) seen.push_back(WinParam2());
  // The event that waits stands for both messages: it would read the same slot twice.
  EXPECT_EQ(seen, (std::vector<LPARAM>{22}));

  WinAlert(WM_SYSCOMMAND);
  SendMessageA(frame_, WM_SYSCOMMAND, 0, 33);
  EXPECT_EQ(Events(), std::vector<int>{KX_EVENT_SYSCOMMAND});
  // WinSysEvent(1) returns the number and clears it, so the next read gives 0.
  EXPECT_EQ(WinParam2(), 22);  // a system command has a slot of its own
  EXPECT_EQ(WinSysEvent(1), static_cast<LONG>(WM_SYSCOMMAND));
  EXPECT_EQ(WinSysEvent(0), 0);
}

// While a modal window is open the window beneath takes no events: a flood of driver
// notices waits there as one alert event, which reads the latest, not as one for each.
TEST_F(Alerts, AFloodBeneathAModalWindowWaitsAsOneEvent) {
  // The window beneath the modal one takes no events until the modal one closes. Because the
  // toolkit event is posted only once while one waits, the 100000 notices leave a single
  // KX_EVENT_BASE that reads the last lParam.
  WinAlert(MM_MIM_OPEN, MM_MOM_OPEN, KX_ALERT_DEFAULT_ACTION);
  rt::WindowDef modalDef = kAlertWindow;
  modalDef.caption = "Modal";
  rt::Window* modal = rt::OpenWindow(modalDef);
  for (LPARAM i = 1; i <= 100000; ++i) PostMessageA(frame_, MM_MIM_DATA, 0, i);
  while (rt::PollEvent(*modal)) {
  }
  rt::CloseWindow(*modal);
  std::vector<LPARAM> seen;
  while (rt::PollEvent(*window_)) {
    if (EVENT() == KX_EVENT_BASE) seen.push_back(WinParam2());
  }
  EXPECT_EQ(seen, std::vector<LPARAM>{100000});
}

TEST_F(Alerts, ThePumpHandsEachEventItsOwnMessage) {
  WinAlert(MM_MIM_OPEN, MM_MOM_OPEN, 6);
  // Unlike the sends in the earlier tests, these messages reach WinAccept only as the pump
  // dispatches them. The test expects Hookwatch, read at each event, to give that event's own
  // message in posting order.
  PostMessageA(frame_, MM_MIM_OPEN, 0, 0);
  PostMessageA(frame_, MM_MOM_OPEN, 0, 0);
  std::vector<LONG> seen;
  while (rt::PollEvent(*window_)) {
    if (EVENT() == KX_EVENT_BASE) seen.push_back(Hookwatch());
  }
  EXPECT_EQ(seen, (std::vector<LONG>{static_cast<LONG>(MM_MIM_OPEN), static_cast<LONG>(MM_MOM_OPEN)}));
}

TEST_F(Alerts, SessionEndAnswers) {
  // When alerted, with action 5, a query asks OkToEnd with the logoff bit of lParam and posts its
  // event either way. Without that hook, action bit 1 answers 1. A query that is not alerted
  // reaches PreviousProc. An end-now still calls the end hook and answers 0 even when not alerted.
  // An aborted end answers 1 when alerted.
  struct Case {
    const char* what;
    bool alerted, okHook, endHook;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
    std::vector<int> events;
    LONG logoffSeen;
    int endCalls, previousCalls;
  } cases[] = {
      {"query, hook allows", true, true, true, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, 1,
       {KX_EVENT_QUERYENDSESSION}, 1, 0, 0},
      {"query, hook refuses", true, true, true, WM_QUERYENDSESSION, 0, 0, 0, {KX_EVENT_QUERYENDSESSION}, 0, 0, 0},
      {"query, only the end hook set", true, false, true, WM_QUERYENDSESSION, 0, 0, 1, {KX_EVENT_QUERYENDSESSION},
       -1, 0, 0},
      {"query, not alerted", false, true, true, WM_QUERYENDSESSION, 0, 0, kPreviousAnswer, {}, -1, 0, 1},
      {"end now", true, true, true, WM_ENDSESSION, 1, ENDSESSION_CLOSEAPP, 0, {KX_EVENT_ENDSESSION_NOW}, 0, 1, 0},
      {"end now, not alerted", false, true, true, WM_ENDSESSION, 1, ENDSESSION_LOGOFF, 0, {}, 1, 1, 0},
      {"end now, no hook", true, true, false, WM_ENDSESSION, 1, 0, 0, {KX_EVENT_ENDSESSION_NOW}, -1, 0, 0},
      {"end aborted", true, true, true, WM_ENDSESSION, 0, 0, 1, {KX_EVENT_ENDSESSION_ABORTED}, -1, 0, 0},
      {"end aborted, not alerted", false, true, true, WM_ENDSESSION, 0, 0, kPreviousAnswer, {}, -1, 0, 1},
  };
  DebugCapture sessionEndLines;
  for (const auto& c : cases) {
    WinAlert();
    // Without any row for the handle, WinAccept would answer 0 and record an error instead of
    // passing unalerted messages on.
    WinAlert(WM_USER, WM_USER, 6);  // the window is subclassed either way
    if (c.alerted) WinAlert(c.message, c.message, 5);
    kx_SetOkToEndSessionHandler(c.okHook ? &OkToEnd : nullptr);
    kx_SetEndSessionHandler(c.endHook ? &EndNow : nullptr);
    // The ok hook returns the row's expected answer, so a query's result is the hook's own. In
    // rows where the hook is not asked, gLogoffSeen stays -1.
    gOkAnswer = c.answer;
    gLogoffSeen = -1;
    gEndCalls = 0;
    tPreviousCalls = 0;
    EXPECT_EQ(SendMessageA(frame_, c.message, c.wParam, c.lParam), c.answer) << c.what;
    EXPECT_EQ(Events(), c.events) << c.what;
    EXPECT_EQ(gLogoffSeen, c.logoffSeen) << c.what;
    EXPECT_EQ(gEndCalls, c.endCalls) << c.what;
    EXPECT_EQ(tPreviousCalls, c.previousCalls) << c.what;
  }
}

TEST_F(Alerts, SessionEndLinesGoThroughTheToolkitWriter) {
  WinAlert(WM_QUERYENDSESSION, WM_QUERYENDSESSION, 5);
  kx_SetOkToEndSessionHandler(&OkToEnd);
  DebugCapture debug;
  // SetUp left gOkAnswer at 1, so the hook allows the end. "y=1" is the 1-based index of the
  // frame's row, the first of the two.
  SendMessageA(frame_, WM_QUERYENDSESSION, 0, 0);
  // The toolkit's writer drops the blank after "cmd:" (the command line is empty here).
  const std::string frame = std::to_string(reinterpret_cast<std::uintptr_t>(frame_));
  EXPECT_EQ(debug.text, "Check: HW::WM_QUERYENDSESSION: 17 =? 17 hnd: " + frame + " =? " + frame +
                            " y=1 vNoEndSession= 0\r\n"
                            "  ARE WE SERIOUSLY NOT GETTING HERE?????: cmd:\r\n"
                            "  It's going down... the ship's going down..... 1 thread: " +
                            std::to_string(THREAD()) + " wa:thread " + std::to_string(THREAD()) +
                            "\r\n  Posting event....\r\n  Returning(1)....\r\n");
}

TEST_F(Alerts, HooksAreReplacedAndReturned) {
  // Each setter returns the hook it replaces, which is null the first time.
  EXPECT_EQ(kx_SetOkToEndSessionHandler(&OkToEnd), nullptr);
  EXPECT_EQ(kx_SetOkToEndSessionHandler(nullptr), &OkToEnd);
  EXPECT_EQ(kx_SetEndSessionHandler(&EndNow), nullptr);
  EXPECT_EQ(kx_SetEndSessionHandler(&EndNow), &EndNow);
}

TEST_F(Alerts, AWindowWithoutRowsAnswersZeroAndRecordsIt) {
  // WinAlert never saw this handle, so WinAccept finds no rows for it, answers 0 and records the
  // handle's address.
  HWND stray = CreateWindowHandle(nullptr);
  EXPECT_EQ(WinAccept(stray, WM_USER, 0, 0), 0);
  EXPECT_EQ(kx_ThreadErrorState().HOOKWATCHERRORCODE, KX_ERR_WINACCEPT);
  EXPECT_EQ(kx_ThreadErrorState().HOOKWATCHEXTENDEDERR,
            "WinAccept get on queue WA failed(2), wa:handel = " +
                std::to_string(reinterpret_cast<std::uintptr_t>(stray)));
  DestroyWindow(stray);
}

TEST_F(Alerts, TracingNamesMessages) {
  CommandLine command({"/debug"});
  DebugCapture debug;
  // 0x25 has no name in the table, so naming it for the trace records the unknown-message error,
  // showing the number as six hex digits and in decimal.
  WinAlert(WM_CLOSE, WM_CLOSE, 1);
  SendMessageA(frame_, WM_CLOSE, 0, 0);
  EXPECT_EQ(kx_ThreadErrorState().HOOKWATCHERRORCODE, 0);  // named without "/debugWinAlert"
  EXPECT_NE(debug.text.find("WinAlert : Adding Alert: 16 Action: 1\r\n"), std::string::npos);

  WinAlert(0x25, 0x25, 1);
  SendMessageA(frame_, 0x25, 0, 0);
  EXPECT_EQ(kx_Error(), "WinAccept error, WinAccept unknown message : 000025h 37, WinAccept");
}

}  // namespace
