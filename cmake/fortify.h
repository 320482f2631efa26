// Forced into every source file of the desktop build by cmake/hardening.cmake
// (-include, read after the command line's -D options). It asks glibc for the
// checked variants of the string, memory and I/O calls whose buffer size the
// compiler knows (__memcpy_chk, __snprintf_chk, ...), as Debian builds do.
// A level set already, by the toolchain (Ubuntu's compiler sets one) or by the
// flags (a packager's CPPFLAGS), is kept, not redefined. Without optimisation
// glibc checks nothing, so it is not asked for there.
#if defined(__OPTIMIZE__) && !defined(_FORTIFY_SOURCE)
#define _FORTIFY_SOURCE 2
#endif
