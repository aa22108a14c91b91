// The main window on a desktop with a window manager, used with the mouse and the keyboard
// against the simulated unit, whose log shows what the unit received: only a user's own
// choice of a cab sends, a dropped file goes into the slot its question names, and the small
// windows belong to the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

#include <sys/resource.h>

#include "tests/app/x_desktop.h"
#include "tests/support/file_text.h"

namespace app_test {
namespace {

using namespace std::chrono_literals;
using test_support::FileText;

constexpr const char* kMain = "Boxwright 1.01";

// The unit's log, one message a line in hexadecimal.
std::vector<std::string> LogLines(const std::filesystem::path& log) {
  std::vector<std::string> lines;
  std::istringstream in(FileText(log));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// A select is the cab-number message with its "set" byte on.
bool IsSelect(const std::string& hex) {
  return std::regex_match(hex, std::regex(R"(F0 00 01 74 03 02 6C( [0-9A-F]{2}){6} 01 [0-9A-F]{2} F7)"));
}

std::size_t SelectsIn(const std::vector<std::string>& lines) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), IsSelect));
}

// The selects among `lines`, in order.
std::vector<std::string> Selects(const std::vector<std::string>& lines) {
  std::vector<std::string> selects;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(selects), IsSelect);
  return selects;
}

// The start of a cab file: function 7Ah.
bool IsCabFileStart(const std::string& hex) { return hex.rfind("F0 00 01 74 03 7A ", 0) == 0; }

// The X window a window is transient for, from xprop's "window id # 0x..."; 0 for none.
unsigned long TransientFor(const XDesktop& desktop, const std::string& window) {
  std::smatch m;
  const std::string text = desktop.Property(window, "WM_TRANSIENT_FOR").value_or("");
  return std::regex_search(text, m, std::regex("# (0x[0-9a-f]+)")) ? std::stoul(m[1].str(), nullptr, 16) : 0;
}

class MainWindowOnADesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(desktop_.Ready());
    // Every cab is a user cab from offset 1, so any row offers "Rename Cabinet".
    std::ofstream(folder_ / "settings.ini") << "[Preserved]\r\nGLO:UserCabOffset=1\r\nGLO:SafetyMode=1\r\n";
    std::filesystem::remove(log_);
    program_ = std::make_unique<test_support::StartedChild>(
        std::vector<std::string>{BOXWRIGHT_EXE},
        desktop_.On({.folder = folder_,
                     .environment = {"BOXWRIGHT_SIMULATOR=1", "BOXWRIGHT_SIMULATOR_LOG=" + log_.string()}}));
    main_ = desktop_.WaitForWindow(kMain);
    ASSERT_NE(main_, "");
    ASSERT_TRUE(desktop_.SettledPosition(main_));
    area_ = desktop_.ClientArea(main_).value_or(std::vector<int>{0, 0, 0, 0});
  }

  void TearDown() override {
    if (!program_) return;
    if (!main_.empty()) {
      EXPECT_TRUE(desktop_.Close(main_));
    }
    EXPECT_EQ(program_->Wait(20s).status, 0);
  }

  // The simulated unit, the last port on both sides, chosen and connected from the keyboard;
  // then the cab list is waited for.
  void Connect() {
    ASSERT_TRUE(desktop_.Do({"windowactivate", "--sync", main_}));
    // From the list back to the window's first control, the input device list.
    ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.6), 1));
    for (int shifts = 0; shifts < 9; ++shifts) ASSERT_TRUE(Keys({"shift+Tab"}));
    ASSERT_TRUE(Keys({"End", "Tab", "End", "Tab", "space"}));
    for (int tries = 0; tries < 100 && LogLines(log_).size() < 4; ++tries) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(2500ms);  // the replies, and the queries of the tick after them
    ASSERT_GE(LogLines(log_).size(), 4u) << "not connected";
  }

  bool Keys(const std::vector<std::string>& keys) const {
    for (const std::string& key : keys) {
      if (!desktop_.Do({"key", "--clearmodifiers", key})) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  // A point of the main window by its share of the client area's width and height.
  int Across(double share) const { return area_[0] + static_cast<int>(area_[2] * share); }
  int Down(double share) const { return area_[1] + static_cast<int>(area_[3] * share); }

  // What the unit received from now on, once the program had a moment.
  std::vector<std::string> SentSince(std::size_t count) const {
    std::this_thread::sleep_for(1500ms);
    const std::vector<std::string> lines = LogLines(log_);
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
  }

  // Drags `file` from a file manager's window onto the point (x, y) of the screen and lets go.
  void DropFile(const std::string& file, int x, int y) {
    dragSource_ = std::make_unique<test_support::StartedChild>(std::vector<std::string>{FILE_DRAG_SOURCE, file},
                                                               desktop_.On({.folder = folder_}));
    const std::string source = desktop_.WaitForWindow("File Drag Source");
    ASSERT_NE(source, "");
    ASSERT_TRUE(desktop_.Do({"windowmove", "--sync", source, "0", "0"}));
    const auto from = desktop_.ClientArea(source);
    ASSERT_TRUE(from);
    const int startX = (*from)[0] + (*from)[2] / 2, startY = (*from)[1] + (*from)[3] / 2;
    ASSERT_TRUE(desktop_.Do({"mousemove", "--sync", std::to_string(startX), std::to_string(startY)}));
    ASSERT_TRUE(desktop_.Do({"mousedown", "1"}));
    // The drag follows the pointer's motion, a step at a time, as a hand moves it.
    for (int step = 1; step <= 20; ++step) {
      ASSERT_TRUE(desktop_.Do({"mousemove", std::to_string(startX + (x - startX) * step / 20),
                               std::to_string(startY + (y - startY) * step / 20)}));
      std::this_thread::sleep_for(30ms);
    }
    ASSERT_TRUE(desktop_.Do({"mousemove", std::to_string(x + 2), std::to_string(y + 1)}));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(desktop_.Do({"mouseup", "1"}));
  }

  bool Viewable(const std::string& window) const {
    return desktop_.Property(window, "WM_STATE").value_or("").find("Normal") != std::string::npos;
  }

  // Transient for the main window, asking for no minimise or maximise function (window
  // managers that offer one anyway get the window straight back), and never left hidden.
  void ExpectOwnedByTheMainWindow(const std::string& window) const {
    EXPECT_EQ(TransientFor(desktop_, window), std::stoul(main_));
    std::smatch m;
    const std::string hints = desktop_.Property(window, "_MOTIF_WM_HINTS").value_or("");
    ASSERT_TRUE(std::regex_search(hints, m, std::regex(R"(= (0x[0-9a-f]+), (0x[0-9a-f]+))"))) << hints;
    EXPECT_TRUE(std::stoul(m[1].str(), nullptr, 16) & 1) << "functions given";
    EXPECT_EQ(std::stoul(m[2].str(), nullptr, 16) & 0x18, 0u) << "neither minimise nor maximise";
    ASSERT_TRUE(desktop_.Do({"windowminimize", window}));
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(Viewable(window)) << "a minimised dialog comes back";
    EXPECT_TRUE(Viewable(main_));
    ASSERT_TRUE(desktop_.Do({"windowactivate", "--sync", window}));
  }

  XDesktop desktop_;
  const std::filesystem::path folder_ = std::filesystem::current_path();
  const std::filesystem::path log_ = folder_ / "unit.log";
  std::unique_ptr<test_support::StartedChild> program_;
  std::unique_ptr<test_support::StartedChild> dragSource_;
  std::string main_;
  std::vector<int> area_;
};

TEST_F(MainWindowOnADesktop, ARightClickSendsNothingALeftClickSelects) {
  Connect();
  // A row well inside the list, whatever the font.
  const int x = Across(0.3), y = Down(0.6);
  std::size_t before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(x, y, 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(SentSince(before), std::vector<std::string>{}) << "the menu, and Escape out of it";

  // "Add To Favourites" from the menu changes nothing on the unit either.
  before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(x, Down(0.7), 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Down", "Down", "Return"}));
  EXPECT_EQ(SentSince(before), std::vector<std::string>{});

  before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(x, y, 1));
  EXPECT_EQ(SelectsIn(SentSince(before)), 1u) << "a left click selects the cab";
}

TEST_F(MainWindowOnADesktop, RenameAndAboutBelongToTheMainWindow) {
  Connect();
  const std::size_t before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.6), 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Down", "Down", "Down", "Return"}));
  const std::string rename = desktop_.WaitForWindow("Rename Cab");
  ASSERT_NE(rename, "");
  ExpectOwnedByTheMainWindow(rename);
  ASSERT_TRUE(Keys({"Escape"}));
  EXPECT_EQ(SentSince(before), std::vector<std::string>{}) << "Escape renames nothing";

  ASSERT_TRUE(desktop_.ClickAt(Across(116.0 / 348), Down(227.0 / 239), 1));  // About
  const std::string about = desktop_.WaitForWindow("About Boxwright");
  ASSERT_NE(about, "");
  ExpectOwnedByTheMainWindow(about);
  ASSERT_TRUE(Keys({"Escape"}));
}

// Qt gives a list a current row of its own accord: rows loaded into an empty list, the focus
// coming in by Tab or Shift+Tab, the window activated again. None of that is the player's
// choice, and the unit hears nothing of it; a click on a row and a key in a list are.
TEST_F(MainWindowOnADesktop, AListThatGetsARowByItselfSendsNothing) {
  std::ofstream(folder_ / "three.cablist", std::ios::binary) << std::string("\x03\x0A\x8C", 3);
  Connect();
  const std::size_t before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(Across(79.0 / 348), Down(78.0 / 239), 1));  // "Favourite Cabs"
  std::this_thread::sleep_for(300ms);
  // The empty list's menu: "Load Favourites From File...", the fourth entry.
  ASSERT_TRUE(desktop_.ClickAt(Across(0.5), Down(0.7), 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Down", "Down", "Down", "Down", "Return"}));
  ASSERT_NE(desktop_.WaitForWindow("Load Favourite Cabs"), "");
  ASSERT_TRUE(desktop_.Do({"type", "--delay", "20", (folder_ / "three.cablist").string()}));
  ASSERT_TRUE(Keys({"Return"}));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(SentSince(before), std::vector<std::string>{}) << "favourites loaded into the empty list";

  for (const char* key : {"Tab", "shift+Tab"}) {
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(Keys({key}));
    EXPECT_EQ(SentSince(before), std::vector<std::string>{}) << key << " round the whole window";
  }

  // A click on the empty part of the list, then About and back: the window is activated again.
  ASSERT_TRUE(desktop_.ClickAt(Across(0.5), Down(0.8), 1));
  ASSERT_TRUE(desktop_.ClickAt(Across(116.0 / 348), Down(227.0 / 239), 1));
  ASSERT_NE(desktop_.WaitForWindow("About Boxwright"), "");
  ASSERT_TRUE(Keys({"Escape"}));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(desktop_.Do({"windowactivate", "--sync", main_}));
  EXPECT_EQ(SentSince(before), std::vector<std::string>{}) << "the window activated again";

  std::size_t now = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(101.0 / 239), 1));  // the first favourite, cab 3
  const std::vector<std::string> clicked = SentSince(now);
  EXPECT_EQ(clicked, std::vector<std::string>{"F0 00 01 74 03 02 6C 00 00 00 02 00 00 01 6B F7"});
  now = LogLines(log_).size();
  ASSERT_TRUE(Keys({"Down"}));
  EXPECT_EQ(SentSince(now), std::vector<std::string>{"F0 00 01 74 03 02 6C 00 00 00 09 00 00 01 60 F7"})
      << "Down to cab 10";
}

// The Menu key and Shift+F10 open the highlighted row's menu and send nothing by themselves;
// the menu's "Select On Axe-FX" then selects that row's cab.
TEST_F(MainWindowOnADesktop, TheMenuKeyAndShiftF10OpenTheHighlightedRowsMenu) {
  Connect();
  std::size_t before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.6), 1));
  const std::vector<std::string> chosen = Selects(SentSince(before));
  ASSERT_EQ(chosen.size(), 1u) << "a left click selects the cab";
  for (const char* key : {"Menu", "shift+F10"}) {
    before = LogLines(log_).size();
    ASSERT_TRUE(Keys({key}));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_EQ(SentSince(before), std::vector<std::string>{}) << key << ", then Escape out of its menu";
    ASSERT_TRUE(Keys({key}));
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(Keys({"Down", "Return"}));
    EXPECT_EQ(SentSince(before), chosen) << key << ", then \"Select On Axe-FX\"";
  }
}

// The unit has selected one cab (a left click), another is highlighted for its menu and the
// menu dismissed; a cab file dropped from the file manager then goes into the highlighted
// cab, which the question names: the program selects it on the unit before it sends the file.
TEST_F(MainWindowOnADesktop, ADroppedFileGoesIntoTheSlotTheQuestionNames) {
  Connect();
  std::size_t before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.55), 1));
  const std::vector<std::string> leftClicked = Selects(SentSince(before));
  ASSERT_EQ(leftClicked.size(), 1u);
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.75), 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Escape"}));

  before = LogLines(log_).size();
  DropFile(BOXWRIGHT_SAMPLE_CAB, Across(0.5), Down(0.65));
  ASSERT_NE(desktop_.WaitForWindow("Cab Upload Confirmation"), "");
  ASSERT_TRUE(Keys({"shift+Tab", "space"}));  // from "No", the default, to "Yes"
  const std::vector<std::string> sent = SentSince(before);
  const auto file = std::find_if(sent.begin(), sent.end(), IsCabFileStart);
  ASSERT_NE(file, sent.end()) << "the file was sent";
  ASSERT_NE(file, sent.begin());
  const std::string selectedFirst = *(file - 1);
  ASSERT_TRUE(IsSelect(selectedFirst)) << selectedFirst;
  EXPECT_NE(selectedFirst, leftClicked[0]) << "not the cab the left click selected";

  // The highlighted cab's own "Select On Axe-FX" names the same cab.
  before = LogLines(log_).size();
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.75), 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Down", "Return"}));
  EXPECT_EQ(Selects(SentSince(before)), std::vector<std::string>{selectedFirst});
}

// The shown window titled `title` that is not `other`, once `other` has gone (up to ten
// seconds); "" when none showed.
std::string WindowBesides(const XDesktop& desktop, const std::string& title, const std::string& other) {
  const auto end = std::chrono::steady_clock::now() + 10s;
  do {
    const std::string window = desktop.WaitForWindow(title);
    if (window != other) return window;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < end);
  return "";
}

// Under a file-size limit (`ulimit -f 0`) nothing can be written: a favourites save fails as on
// a full disk, says so, and the program goes on; the settings' save at the end does the same,
// and the program ends as a close does, not killed by SIGXFSZ. (The limit comes once the unit
// is connected: the simulated unit's log, written by the program, is what Connect waits for.)
// The message's words are held by the favourites' own tests.
TEST_F(MainWindowOnADesktop, UnderAFileSizeLimitASaveSaysSoAndTheProgramGoesOn) {
  Connect();
  const int program = desktop_.ProcessOf(main_);
  ASSERT_GT(program, 0);
  rlimit limit{};
  ASSERT_EQ(::prlimit(program, RLIMIT_FSIZE, nullptr, &limit), 0);
  limit.rlim_cur = 0;
  ASSERT_EQ(::prlimit(program, RLIMIT_FSIZE, &limit, nullptr), 0);

  // A favourite (the second entry of the cab's menu); then, on the favourites' tab, "Save
  // Favourites To File...", the last entry of their menu.
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.6), 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Down", "Down", "Return"}));
  ASSERT_TRUE(desktop_.ClickAt(Across(80.0 / 348), Down(77.0 / 239), 1));
  ASSERT_TRUE(desktop_.ClickAt(Across(0.3), Down(0.6), 3));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Keys({"Down", "Down", "Down", "Down", "Down", "Return"}));
  const std::string dialog = desktop_.WaitForWindow("Save Favourite Cabs");
  ASSERT_NE(dialog, "");
  const std::string file = (folder_ / "favourites.cablist").string();
  ASSERT_TRUE(desktop_.Do({"type", "--delay", "20", file}));
  ASSERT_TRUE(Keys({"Return"}));

  ASSERT_NE(WindowBesides(desktop_, "Save Favourite Cabs", dialog), "") << "the message";
  ASSERT_TRUE(Keys({"Return"}));
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(Viewable(main_)) << "the program went on";
  EXPECT_FALSE(std::filesystem::exists(file));

  ASSERT_TRUE(desktop_.Close(main_));
  ASSERT_NE(desktop_.WaitForWindow("Save Settings"), "");
  ASSERT_TRUE(Keys({"Return"}));
  main_.clear();  // closed already: TearDown waits for its status
}

}  // namespace
}  // namespace app_test
