// fontconfig and cairo keep their font caches for the life of the process and never
// free them; the leak checker is told so, and still reports everything else.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
