/*
 * Implements WinAccept, the window procedure that WinAlert installs on a window's handles. For
 * each message it finds, under the toolkit lock, the newest alert row for that message and handle.
 * Messages with no counting row are chained to the saved procedure. Alerted ones have their values
 * stored in the thread's slots, an event posted by the row's action bits, and an answer by those
 * bits. Query and end-now session messages also call their hooks. The lock is released, with the
 * row copied first, before anything calls out to the previous procedure or a hook.
 */
#include <string>

#include "platform/rt/command.h"
#include "platform/rt/events.h"
#include "platform/rt/post.h"
#include "platform/rt/dialogs.h"
#include "platform/rt/thread.h"
#include "platform/win/system/debug_output.h"
#include "platform/win/windows/messages.h"
#include "platform/win/windows/window.h"
#include "toolkit/alert_state.h"
#include "toolkit/debug_output.h"
#include "toolkit/error_state.h"
#include "toolkit/hex_format.h"
#include "toolkit/message_alerts.h"
#include "toolkit/message_names.h"
#include "toolkit/session_hooks.h"
#include "toolkit/toolkit_lock.h"
#include "toolkit/tracing.h"

namespace {

using hw::AddressText;

std::string Number(std::int64_t value) { return std::to_string(value); }

void Say(const std::string& line) { kx_OutputDebugString(line, 1); }

// The runtime event for a message posted with action bit 8; 0 for none.
int NativeEventOf(UINT message) {
  switch (message) {
    case WM_CLOSE: return EVENT::CloseWindow;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: return EVENT::MouseMove;
    case WM_TIMER: return EVENT::Timer;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: return EVENT::Accepted;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP: return EVENT::MouseUp;
    default: return 0;
  }
}

int ToolkitEventOf(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The tray callback adds lParam to its base, so lParam 3 gives KX_EVENT_TRAY_CALLBACK + 3.
    case KX_TRAY_CALLBACK_MESSAGE: return KX_EVENT_TRAY_CALLBACK + static_cast<int>(lParam);
    case WM_SYSCOMMAND: return KX_EVENT_SYSCOMMAND;
    case WM_QUERYENDSESSION: return KX_EVENT_QUERYENDSESSION;
    case WM_ENDSESSION: return wParam == 0 ? KX_EVENT_ENDSESSION_ABORTED : KX_EVENT_ENDSESSION_NOW;
    case WM_WTSSESSION_CHANGE: return KX_EVENT_SESSION_CHANGE;
    default: return KX_EVENT_BASE;
  }
}

void PostEvent(const hw::AlertRow& row, UINT message, WPARAM wParam, LPARAM lParam) {
  // Bit 8 is checked first, so it wins over bit 4. Native events go to the calling thread, and
  // toolkit events go to the thread stored in the row.
  if (row.ACTION & KX_ALERT_NATIVE_EVENT) {
    if (int event = NativeEventOf(message)) POST(event, 0, THREAD());
  } else if (row.ACTION & KX_ALERT_POST_EVENT) {
    // The event carries nothing of the message, whose slot holds the latest: one that waits
    // (its window beneath a modal one) stands for every message since.
    PostOnce(ToolkitEventOf(message, wParam, lParam), 0, row.THREAD);
  }
}

std::string MessageNameForTrace(UINT message) {
  if (message == KX_TRAY_CALLBACK_MESSAGE) return "TaskBarCallBackMsg";
  // Numbers from WM_USER up are named by their offset: WM_USER + 2 gives "HW::WM_USER + 2". An
  // unknown lower number records an error but still returns a name, so tracing continues.
  if (message >= WM_USER) return "HW::WM_USER + " + Number(message - WM_USER);
  if (auto name = kx_MessageName(static_cast<LONG>(message))) return *name;
  kx_ErrorSet(KX_ERR_WINACCEPT, "WinAccept unknown message : " + kx_FormatHex(message, 6) + "h " + Number(message));
  return "[Unknown]";
}

void TraceMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The look-up runs under the lock because kx_MessageName may build the shared table on first
  // use.
  ToolkitLockHold hold("WinAccept(1)");
  std::string name = MessageNameForTrace(message);
  if (kx_Switch("/debugWinAlert")) {
    Say("Windows Message : " + Number(message) + " " + name + " p1=" + Number(static_cast<std::int64_t>(wParam)) +
        " p2=" + Number(lParam) + " handle=" + AddressText(hwnd));
  }
}

// The answer to an alerted WM_QUERYENDSESSION when the ok-to-end hook is set.
LRESULT AskToEndSession(kx_SessionHook okToEnd, const hw::AlertRow& row, WPARAM wParam, LPARAM lParam, LONG logoff) {
  // The stops show dialogs before and after the hook is asked. The event is posted whatever the
  // hook answers, and the query's answer is 1 if the hook's answer is non-zero, else 0.
  bool checkStops = kx_Switch("/CheckshutDownStops");
  if (checkStops) {
    Say("  ShowStop1 ");
    STOP("Before fp_EndSessionHandler: 0");
    Say("  ShowStop2 : " + AddressText(okToEnd));
    STOP("fp_EndSessionHandler: " + AddressText(okToEnd));
  }
  LONG answer = okToEnd(logoff);
  if (checkStops) STOP("CheckshutDown: " + Number(answer));
  Say("  It's going down... the ship's going down..... " + Number(answer) + " thread: " + Number(THREAD()) +
      " wa:thread " + Number(row.THREAD));
  if (answer != 0) {
    Say("  Posting event....");
    PostEvent(row, WM_QUERYENDSESSION, wParam, lParam);
    Say("  Returning(1)....");
    return 1;
  }
  PostEvent(row, WM_QUERYENDSESSION, wParam, lParam);
  return 0;
}

}  // namespace

LRESULT WinAccept(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AttachThreadToRuntime(1);
  kx_ErrorReset("WinAccept");
  if (kx_Tracing()) TraceMessage(hwnd, message, wParam, lParam);

  // Only the session hooks use this flag: 1 when lParam carries ENDSESSION_LOGOFF.
  const LONG logoff = (static_cast<ULONG>(lParam) & static_cast<ULONG>(ENDSESSION_LOGOFF)) ? 1 : 0;
  const LONG msg = static_cast<LONG>(message);
  ToolkitLockHold hold("WinAccept(2)");
  hw::AlertState& state = hw::ThreadAlerts();

  // The newest row of (message, window) decides; the wheel counts only at the client
  // window and painting only at the frame.
  const hw::AlertRow* alert = nullptr;
  const hw::AlertRow* examined = nullptr;
  size_t alertNumber = 0;
  // Only messages listed in MA are scanned, so other messages skip the row search.
  if (state.MA.contains(msg)) {
    // The scan runs from newest to oldest and stops at the first row matching both message and
    // handle, even when the wheel or paint rule keeps that row from counting, so an older row
    // cannot stand in. alertNumber is that row's 1-based index, or 0 when none counted.
    for (size_t i = state.WA.size(); i-- > 0;) {
      examined = &state.WA[i];
      if (examined->MESSAGE != msg || examined->HANDEL != hwnd) continue;
      bool counts = !(message == WM_MOUSEWHEEL && examined->ISCLIENTAREA != 1) &&
                    !(message == WM_PAINT && examined->ISCLIENTAREA != 0);
      if (counts) {
        alert = examined;
        alertNumber = i + 1;
      }
      break;
    }
  }
  if (message == WM_QUERYENDSESSION) {
    Say("Check: HW::WM_QUERYENDSESSION: " + Number(examined ? examined->MESSAGE : 0) + " =? " + Number(msg) +
        " hnd: " + AddressText(examined ? examined->HANDEL : nullptr) + " =? " + AddressText(hwnd) +
        " y=" + Number(static_cast<std::int64_t>(alertNumber)) + " vNoEndSession= 0");
  }

  // With no counting row, a handle with no rows at all is an error answered with 0. An end-now
  // still calls the end hook and answers 0 without passing on. Anything else goes to the first
  // row's saved procedure, called after the lock is released.
  if (alert == nullptr) {
    auto any = hw::FirstRowOf(state.WA, hwnd);
    if (any == state.WA.end()) {
      kx_ErrorSet(KX_ERR_WINACCEPT, "WinAccept get on queue WA failed(2), wa:handel = " + AddressText(hwnd));
      return 0;
    }
    if (message == WM_ENDSESSION && wParam != 0) {
      if (kx_SessionHook endSession = kx_EndSessionHandler()) endSession(logoff);
      return 0;
    }
    WNDPROC previous = any->RETURNTO;
    hold.Release();
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
  }

  // Work on a copy: the rows may change while the lock is not held.
  const hw::AlertRow row = *alert;
  hold.Release();
  // A system command fills only VWINSYSEVENT, and a session change fills only the WTS slots. A
  // tray callback touches no slot, since its lParam is already in the event number. Every other
  // message overwrites VHOOKWATCH and VPARAM2, so the latest wins.
  if (message == WM_SYSCOMMAND) {
    state.VWINSYSEVENT = msg;
  } else if (message == WM_WTSSESSION_CHANGE) {
    state.VWTSEVENT = static_cast<LONG>(wParam);
    state.VWTSID = static_cast<LONG>(lParam);
  } else if (message != KX_TRAY_CALLBACK_MESSAGE) {
    state.VHOOKWATCH = msg;
    state.VPARAM2 = lParam;
  }
  if (kx_Switch("/TipquillDebug")) {
    if (message == WM_SYSCOMMAND) OutputDebugStringA("WinAccept HW::WM_SYSCOMMAND\r\n");
    if (message == WM_HELP) {
      OutputDebugStringA("WinAccept HW::WM_HELP BEFORE PEEK\r\n");
      OutputDebugStringA("WinAccept HW::WM_HELP AFTER PEEK\r\n");
    }
  }

  if (message == WM_QUERYENDSESSION) {
    Say("  ARE WE SERIOUSLY NOT GETTING HERE?????: cmd: " + COMMAND(""));
    // The hook that is asked is the one that must be set.
    if (kx_SessionHook okToEnd = kx_OkToEndSessionHandler()) {
      return AskToEndSession(okToEnd, row, wParam, lParam, logoff);
    }
  }
  // After the hook and the event, an end-now always answers 0, whatever the action bits say.
  if (message == WM_ENDSESSION && wParam != 0) {
    if (kx_SessionHook endSession = kx_EndSessionHandler()) {
      if (kx_Switch("/CheckshutDownStops")) STOP("fp_EndSessionHandler " + AddressText(endSession));
      endSession(logoff);
    }
    PostEvent(row, message, wParam, lParam);
    return 0;
  }
  // The common path posts the event by the action bits. It then either chains to the row's saved
  // procedure (bit 2) or answers 1 or 0 by bit 1.
  PostEvent(row, message, wParam, lParam);
  if (row.ACTION & KX_ALERT_PASS_ON) return CallWindowProcA(row.RETURNTO, hwnd, message, wParam, lParam);
  return (row.ACTION & KX_ALERT_ANSWER_TRUE) ? 1 : 0;
}
