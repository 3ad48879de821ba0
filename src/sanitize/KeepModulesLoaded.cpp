// Sanitizer builds only: libraries are never unloaded. Graphics drivers load and unload their own modules
// (Mesa's driver, libglapi, libEGL_mesa) before the leak check at exit, and LeakSanitizer then names their
// leaks "<unknown module>", which no suppression by module name can match. Kept mapped, they keep their
// names and scripts/lsan-suppressions.txt applies to them and to nothing of ours.
extern "C" int dlclose(void*) { return 0; }
