#pragma once
// Whether Qt has a display to open, asked before Qt starts: without one Qt ends the program
// with an abort (and a core where cores are kept). Free of Qt headers.
namespace qtscreen {

// True when DISPLAY or WAYLAND_DISPLAY names a display, or QT_QPA_PLATFORM chooses Qt's
// platform explicitly ("offscreen" draws without a display); empty values count as unset.
bool HasDisplayToOpen();

}  // namespace qtscreen
