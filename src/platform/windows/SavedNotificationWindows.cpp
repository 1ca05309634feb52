#include "platform/SavedNotification.h"

#include <windows.h>

namespace nomenta::platform {

namespace {

// The message the starting program waits for, with both parameters 0.
constexpr UINT kSavedMessage = WM_USER + 2;

// Long enough for a busy window to handle it; a hung one does not hold up the save.
constexpr UINT kTimeoutMs = 5000;

} // namespace

bool SendSavedNotification(std::uint32_t window) {
    // Window handles are 32 bits wide across processes, also in 64-bit Windows.
    const HWND target = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
    if (window == 0 || !::IsWindow(target))
        return false;
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(target, kSavedMessage, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kTimeoutMs, &result) != 0;
}

} // namespace nomenta::platform
