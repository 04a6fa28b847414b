// Leak checking in sanitizer builds: the system's D-Bus library keeps one buffer until the
// process ends, which is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
