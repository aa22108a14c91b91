// A window that may not get smaller than designed: whatever smaller size the program or its
// restored settings give it, it holds its designed size, each side on its own.
#include <gtest/gtest.h>

#include <string>

#include "platform/rt/event_loop.h"
#include "platform/rt/props.h"

namespace {

TEST(WindowSize, AWindowKeptAtItsDesignedSizeTakesItForAnythingSmaller) {
  struct Case {
    const char* what;
    bool keep;    // noSmallerThanDesigned
    bool pixels;  // the sizes given in pixels
    std::string width, height;
    long long heldWidth, heldHeight;
  } cases[] = {
      {"larger", true, false, "500", "300", 500, 300},
      {"the designed size", true, false, "348", "239", 348, 239},
      {"smaller", true, false, "320", "200", 348, 239},
      {"narrower only", true, false, "200", "400", 348, 400},
      {"lower only", true, false, "400", "100", 400, 239},
      {"zero and below", true, false, "0", "-5", 348, 239},
      {"no number", true, false, "wide", "", 348, 239},
      // Pixels cannot be weighed against dialog units here: the screen holds the window.
      {"in pixels", true, true, "320", "200", 320, 200},
      {"free to shrink", false, false, "320", "200", 320, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rt::WindowDef def{.label = "SIZED", .at = {0, 0, 348, 239}, .resizable = true, .noSmallerThanDesigned = c.keep};
    rt::Window* w = rt::OpenWindow(def);
    ASSERT_NE(w, nullptr);
    if (c.pixels) w->SetProp(0, PROP::Pixels, 1LL);
    w->SetProp(0, PROP::Width, c.width);
    w->SetProp(0, PROP::Height, c.height);
    EXPECT_EQ(w->PropNumber(0, PROP::Width), c.heldWidth);
    EXPECT_EQ(w->PropNumber(0, PROP::Height), c.heldHeight);
    EXPECT_EQ(w->Restored().width, c.heldWidth) << "kept for the next run as held";
    EXPECT_EQ(w->Restored().height, c.heldHeight);
    rt::CloseWindow(*w);
  }
}

}  // namespace
