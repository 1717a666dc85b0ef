/*
 * Linked into every program of a sanitizer build: the leak check knows the caches that
 * fontconfig, FreeType, SDL and the session bus keep for the life of the process, however the
 * program was started (tests start programs with environments of their own, without the
 * suppressions file), and it does not add its count of them to what the program says.
 */
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libfreetype.so\n"
         "leak:libSDL2\n"
         "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
