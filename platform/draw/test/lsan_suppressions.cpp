// fontconfig, Pango and the GLib type system keep caches for the life of the
// process; the leak checker of sanitized test programs is told so here.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:libcairo\n";
}
