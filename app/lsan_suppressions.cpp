// Leak checking in sanitizer builds: the system's D-Bus library, the sound server client and
// GStreamer's GLib keep buffers until the process ends, which are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse.so\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\n";
}
