// Leak checking in sanitizer builds: the system's D-Bus library and the sound server client keep
// buffers until the process ends, which are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse.so\n";
}
