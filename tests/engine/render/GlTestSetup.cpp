// Process-wide settings of the GL test executables, made inside the binary because a test environment list
// given to gtest_discover_tests keeps only its first entry.
#include <cstdlib>

// Allocations the GL driver may keep until exit; only the driver's own libraries are listed (the same list as
// lsan.supp, which serves the command-line tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n";
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
// GCC 12's LeakSanitizer faults while scanning the dynamic thread-local storage of llvmpipe's LLVM JIT (a
// bogus DTLS range, "Tracer caught signal 11"): a sanitizer bug, not a leak. Mesa's softpipe renders the same
// GL 3.3 core frames without LLVM, so sanitizer builds use it (unless GALLIUM_DRIVER is set) and keep leak
// checking on.
const int kSoftpipe = [] { return setenv("GALLIUM_DRIVER", "softpipe", 0); }();
}  // namespace
#endif
