/*
 * Tells whether an environment variable Qt could open a display from is set to something
 * non-empty.
 */
#include "platform/qt/display_check.h"

#include <cstdlib>

namespace qtscreen {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplayToOpen() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM"); }

}  // namespace qtscreen
