// The thread sanitizer sees only the code it built. The software GL driver's threads hand their work over through
// locks of their own, and SDL's picture decoder (on the texture loader's thread) frees what it allocated itself,
// both in libraries it did not build, so it takes those for races inside the libraries. Only those libraries are
// named: races that touch our code still fail.

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "race:_dri.so\n"
           "race:libgallium\n"
           "race:libSDL2\n";
}
#endif
