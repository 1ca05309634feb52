#include "app/ProgramStart.h"

int main(int argc, char** argv) {
    return nomenta::RunProgram(argc, argv);
}
