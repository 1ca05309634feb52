#pragma once

// Windows cannot cap the size of the files a process writes. The tests that fill a
// disk this way are left out of the Windows run; this only lets their sources compile.

#include <csignal>

#ifndef SIGXFSZ
#define SIGXFSZ SIGTERM
#endif

using rlim_t = unsigned long long;
struct rlimit {
    rlim_t rlim_cur;
    rlim_t rlim_max;
};
constexpr int RLIMIT_FSIZE = 1;

inline int getrlimit(int, rlimit* limit) {
    limit->rlim_cur = limit->rlim_max = ~rlim_t{0};
    return -1;
}
inline int setrlimit(int, const rlimit*) {
    return -1;
}
