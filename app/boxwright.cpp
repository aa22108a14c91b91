// Boxwright: the cabinet librarian, on the screen users see (or on a test's script).
#include <cstdio>
#include <cstdlib>

#include "app/librarian_program.h"
#include "crash/present/presenter.h"
#include "platform/harness/screen_choice.h"
#include "platform/qt/display_check.h"
#include "platform/qt/make_qt_screen.h"
#include "platform/rt/module.h"

namespace {

// The screen users see needs a display: without one, say so in one line and end, before Qt
// would abort.
std::unique_ptr<rt::Screen> DesktopScreen() {
  if (!qtscreen::HasDisplayToOpen()) {
    std::fputs("Boxwright needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set; start it from a "
               "desktop session (over ssh, with X forwarding: ssh -X)\n",
               stderr);
    std::exit(1);
  }
  return qtscreen::MakeQtScreen();
}

}  // namespace

int main(int argc, char** argv) {
  const harness::ScreenMaker screen = harness::ScreenFromEnvironment(DesktopScreen);
  // The program started again by its own crash reporter, to show the fault to the user.
  if (crash::IsPresenterRun(argc, argv)) return crash::RunPresenter(argc, argv, screen);
  rt::Program program = LibrarianProgram();
  program.screen = screen;
  return rt::RunProgram(argc, argv, program);
}
