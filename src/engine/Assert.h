#pragma once

// PAWPATH_ASSERT: a check of an internal invariant, a fault of ours, on in debug and sanitizer builds and
// gone (not evaluated) in release. Misuse by a caller is not an invariant: it is reported with an exception.

#include <cstdio>
#include <cstdlib>

// The sanitizer preset builds with NDEBUG, so it asks for the checks by PAWPATH_ASSERTS.
#if defined(PAWPATH_ASSERTS) || !defined(NDEBUG)
#define PAWPATH_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#condition, __FILE__, __LINE__))
#else
#define PAWPATH_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif

namespace engine::detail {

[[noreturn]] inline void AssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: internal check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
