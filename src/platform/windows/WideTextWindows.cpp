/*
 * Converts text between UTF-8 and UTF-16 where it crosses into the Win32 calls, and builds
 * environment lookup and system error messages on those converters. Each converter calls Win32
 * twice: first with no buffer to learn the size, then into a string of exactly that size.
 * EnvironmentUtf8 and ErrorText also follow this size-first pattern and return UTF-8 through
 * WideToUtf8.
 */
#include "platform/windows/WideText.h"

#include <windows.h>

namespace nomenta::platform::windows {

std::wstring Utf8ToWide(std::string_view text) {
    if (text.empty())
        return {};
    // With no output buffer the call returns the count of UTF-16 units needed; a count of 0 or
    // less is a failure and yields an empty string.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                              nullptr);
    return out;
}

std::string EnvironmentUtf8(const char* name) {
    const std::wstring wideName = Utf8ToWide(name);
    // The first call's size includes the terminating null. The second call's length excludes it,
    // so it is smaller than size on success. A value that grew between the two calls returns
    // length >= size and gives an empty result.
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    value.resize(length < size ? length : 0);
    return WideToUtf8(value);
}

std::string ErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        ::LocalFree(buffer);
    // Strips trailing line breaks, spaces and full stops, so a system message ending in ".\r\n"
    // loses all three. A code with no text gives "error " followed by the code.
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "error " + std::to_string(code);
    return WideToUtf8(text);
}

} // namespace nomenta::platform::windows
