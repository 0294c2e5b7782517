// The thread sanitizer sees only the code it built. The software GL driver's own threads hand their work over
// through locks of their own, in a library it did not build, so it takes that hand-over for races inside the
// driver. Only the driver's libraries are named: races that touch our code still fail.

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
    return "race:_dri.so\n"
           "race:libgallium\n";
}
#endif
