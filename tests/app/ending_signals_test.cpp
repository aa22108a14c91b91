// The program on a desktop ended by a signal: Ctrl+C in the terminal it was started from
// (SIGINT, the way to end `make run`), a shutdown (SIGTERM) and a hang-up (SIGHUP) each end
// it as its close box does, with its settings written.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "tests/app/x_desktop.h"
#include "tests/support/file_text.h"
#include "tests/support/short_folder.h"

namespace app_test {
namespace {

using namespace std::chrono_literals;

TEST(EndingSignals, EachEndsTheProgramInOrderWithItsSettingsWritten) {
  XDesktop desktop;
  ASSERT_TRUE(desktop.Ready());
  for (int ending : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(ending));
    test_support::ShortFolder folder;
    test_support::StartedChild program({BOXWRIGHT_EXE}, desktop.On({.folder = folder.Path()}));
    ASSERT_NE(desktop.WaitForWindow("Boxwright 1.01"), "");
    program.Signal(ending);
    const test_support::ChildRun run = program.Wait(20s);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string settings = test_support::FileText(folder / "settings.ini");
    EXPECT_NE(settings.find("[Preserved]\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("[Main]\r\n"), std::string::npos) << settings;
  }
}

}  // namespace
}  // namespace app_test
