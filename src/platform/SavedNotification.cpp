/*
 * Turns a program argument into a window id, with 0 for anything that is not one.
 */
#include "platform/SavedNotification.h"

#include <charconv>
#include <string_view>

namespace nomenta::platform {

std::uint32_t WindowIdOfArgument(const char* argument) {
    if (!argument)
        return 0;
    const std::string_view text(argument);
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Rejects empty text, overflow past 32 bits, signs, and trailing characters such as "12x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return 0;
    return id;
}

} // namespace nomenta::platform
