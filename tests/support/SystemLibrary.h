#pragma once

namespace nomenta::testsupport {

// A library every machine of the system has, which exports the C library's strlen.
#ifdef _WIN32
inline constexpr const char* kSystemLibrary = "msvcrt.dll";
#else
inline constexpr const char* kSystemLibrary = "libc.so.6";
#endif

} // namespace nomenta::testsupport
