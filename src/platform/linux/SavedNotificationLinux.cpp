#include "platform/SavedNotification.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace nomenta::platform {

namespace {

constexpr std::string_view kSavedAtom = "NOMENTA_SAVED";

bool WaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return type && std::string_view(type) == "wayland";
}

} // namespace

bool SendSavedNotification(std::uint32_t window) {
    const char* display = std::getenv("DISPLAY");
    if (window == 0 || !display || !*display || WaylandSession())
        return false;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(display, nullptr),
                                                                            &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return false;
    xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection.get(), 0, static_cast<std::uint16_t>(kSavedAtom.size()), kSavedAtom.data());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection.get(), atomCookie, nullptr), &std::free);
    if (!atom)
        return false;

    // The event is padded to 32 bytes as the protocol sends it.
    char buffer[32] = {};
    auto* event = reinterpret_cast<xcb_client_message_event_t*>(buffer);
    event->response_type = XCB_CLIENT_MESSAGE;
    event->format = 32;
    event->window = window;
    event->type = atom->atom;
    // No event mask: the server hands the message to the client that made the window.
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, buffer);
    xcb_flush(connection.get());
    // The round trip: the reply (or error) comes back only after the server took the event.
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(connection.get(), sent),
                                                                     &std::free);
    return !error;
}

} // namespace nomenta::platform
