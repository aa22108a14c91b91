// Started where there is no desktop (over ssh, in a plain console): one line that says so and
// status 1, never Qt's abort with a core. A test's scripted screen needs no display at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/child_program.h"
#include "tests/support/short_folder.h"

namespace {

TEST(StartWithoutDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    int status;
    bool told;
  } cases[] = {
      {"no display named", {}, 1, true},
      {"names set to nothing", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, 1, true},
      {"the scripted screen",
       {"BOXWRIGHT_SCREEN=script", "BOXWRIGHT_SCRIPT=script.txt", "BOXWRIGHT_TRANSCRIPT=transcript.jsonl"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ShortFolder folder;
    std::ofstream(folder / "script.txt") << "close\n";
    test_support::ChildOptions options{.folder = folder.Path(),
                                       .environment = c.environment,
                                       .dropInherited = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "BOXWRIGHT_"}};
    options.environment.push_back("BOXWRIGHT_SYSTEM_LOG=");  // the machine's log is never written
    const test_support::ChildRun run = test_support::RunChild({BOXWRIGHT_EXE}, options);
    EXPECT_FALSE(run.signalled) << run.errors;
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.told) {
      EXPECT_TRUE(std::regex_match(run.errors, std::regex("Boxwright needs a graphical desktop: [^\n]+\n"))) << run.errors;
      EXPECT_FALSE(std::filesystem::exists(folder / "settings.ini")) << "nothing ran";
    } else {
      EXPECT_EQ(run.errors, "");
      EXPECT_TRUE(std::filesystem::exists(folder / "settings.ini"));
    }
  }
}

}  // namespace
