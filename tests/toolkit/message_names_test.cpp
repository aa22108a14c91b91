/*
 * Checks the message-name table: building it twice leaves the same 183 rows sorted by number
 * instead of doubling them. kx_MessageName finds names across the table's ranges and gives nullopt
 * between and beyond them. A cleared table is rebuilt by the first look-up without disturbing the
 * thread's error state. The rows are read under ToolkitLockHold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/error_state.h"
#include "toolkit/message_names.h"
#include "toolkit/toolkit_lock.h"

namespace {

TEST(MessageNames, BuildingAgainReplacesTheRows) {
  kx_BuildWMQ();
  kx_BuildWMQ();
  ToolkitLockHold hold;
  // A second build adding its rows would give 366, so 183 shows the rows were replaced. A number
  // can hold several names: 0x100 has two, and LookUps expects the first of them.
  EXPECT_EQ(hw::WM_Q.size(), 183u);
  EXPECT_TRUE(std::is_sorted(hw::WM_Q.begin(), hw::WM_Q.end(), [](auto& a, auto& b) { return a.M < b.M; }));
  std::vector<std::string> keyDown, close;
  for (const auto& row : hw::WM_Q) {
    if (row.M == 0x100) keyDown.push_back(row.T);
    if (row.M == 0x010) close.push_back(row.T);
  }
  EXPECT_EQ(keyDown, (std::vector<std::string>{"HW::WM_KEYDOWN", "HW::WM_KEYFIRST"}));
  EXPECT_EQ(close, (std::vector<std::string>{"HW::WM_CLOSE"}));
}

// Numbers from each stretch of the table, its first and last rows, and numbers between rows.
TEST(MessageNames, LookUps) {
  struct Case {
    LONG number;
    std::optional<std::string> name;
  } cases[] = {
      {0x0000, "HW::WM_NULL"},
      {0x0003, "HW::WM_MOVE"},
      {0x0004, std::nullopt},
      {0x0011, "HW::WM_QUERYENDSESSION"},
      {0x0017, "HW::WM_SYSTEMERROR"},
      {0x0019, "HW::WM_CTLCOLOR"},
      {0x0025, std::nullopt},
      {0x0027, "HW::WM_ICONERASEBKGND"},
      {0x004E, "HW::WM_NOTIFY"},
      {0x0050, "HW::WM_INPUTLANGCHANGEREQ"},
      {0x0080, "HW::WM_SETICON"},
      {0x0088, "HW::WM_SYNCPAINT"},
      {0x00A9, "HW::WM_NCMBUTTONDBLCLK"},
      {0x0100, "HW::WM_KEYDOWN"},
      {0x0108, "HW::WM_KEYLAST"},
      {0x0112, "HW::WM_SYSCOMMAND"},
      {0x0125, "HW::WM_UNINITMENUPOPUP"},
      {0x0138, "HW::WM_CTLCOLORSTATIC"},
      {0x020A, "HW::WM_MOUSEWHEEL"},
      {0x0219, "HW::WM_DEVICECHANGE"},
      {0x0230, "HW::WM_MDISETMENU"},
      {0x0233, "HW::WM_DROPFILES"},
      {0x02A3, "HW::WM_MOUSELEAVE"},
      {0x02B1, "HW::WM_WTSSESSION_CHANGE"},
      {0x02DF, "HW::WM_TABLET_LAST"},
      {0x0300, "HW::WM_CUT"},
      {0x030E, "HW::WM_HSCROLLCLIPBOARD"},
      {0x0312, "HW::WM_HOTKEY"},
      {0x031A, "HW::WM_THEMECHANGED"},
      {0x035F, "HW::WM_HANDHELDLAST"},
      {0x037F, "HW::WM_AFXLAST"},
      {0x0390, "HW::WM_COALESCE_FIRST"},
      {0x039F, "HW::WM_COALESCE_LAST"},
      {0x03C1, std::nullopt},
      {0x0400, std::nullopt},
      {-1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(kx_MessageName(c.number), c.name) << std::hex << c.number;
}

TEST(MessageNames, AFirstLookUpBuildsTheTableQuietly) {
  {
    ToolkitLockHold hold;
    // Clearing under the lock leaves an empty table for the look-up below to rebuild.
    hw::WM_Q.clear();
  }
  kx_ErrorReset("WinAccept");
  EXPECT_EQ(kx_MessageName(0x0010), "HW::WM_CLOSE");
  // The error procedure set by kx_ErrorReset survives the rebuild, so building the table does not
  // reset the thread's error state.
  EXPECT_EQ(kx_ThreadErrorState().HOOKWATCHERRPROC, "WinAccept");
}

}  // namespace
