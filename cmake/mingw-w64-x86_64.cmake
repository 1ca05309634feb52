# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix,
# whose POSIX thread model gives std::thread). Everything is linked statically, so the
# programs run on Windows (and under Wine) without any DLL beside them.
#
#     cmake -S . -B build/windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NOMENTA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NOMENTA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NOMENTA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${NOMENTA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${NOMENTA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Programs built here run through Wine, also for CTest and for gtest_discover_tests.
find_program(NOMENTA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT NOMENTA_WINE)
    find_program(NOMENTA_WINE NAMES wine64 wine)
endif()
if(NOMENTA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${NOMENTA_WINE})
endif()
