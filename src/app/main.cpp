#include "app/ProgramStart.h"

#include <cstdio>
#include <new>

int main(int argc, char** argv) {
    try {
        return nomenta::RunProgram(argc, argv);
    } catch (const std::bad_alloc&) {
        // No window is left to show it in, and little memory to show it with.
        std::fputs("Touchscreen Nomenta: out of memory\n", stderr);
        return 1;
    }
}
