#pragma once

#include <cstdint>

namespace nomenta::platform {

// Tells another program's window that the language files were saved. On X11 the
// window gets a client message of 32-bit format whose type is the atom
// "NOMENTA_SAVED" and whose data is zero; the call returns once the display server
// has taken it (a flush and a round trip). In a Wayland session or without a display
// nothing is sent. On Windows the window gets WM_USER + 2 with both parameters 0, and
// the call returns once it was handled, or after a few seconds when that window hangs.
// True when the message was sent.
bool SendSavedNotification(std::uint32_t window);

// The window id of a program argument: a decimal number that fits 32 bits, else 0.
std::uint32_t WindowIdOfArgument(const char* argument);

} // namespace nomenta::platform
