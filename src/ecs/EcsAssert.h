#pragma once

// KEL_ASSERT: a check of an internal invariant of the entity store, a fault of ours. It follows the
// engine's PAWPATH_ASSERT switch (on with PAWPATH_ASSERTS or without NDEBUG, not evaluated otherwise) but
// lives here, since the store includes nothing of the engine. Misuse by a caller is not an invariant: it
// is reported with an exception.

#include <cstdio>
#include <cstdlib>

#if defined(PAWPATH_ASSERTS) || !defined(NDEBUG)
#define KEL_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::kel::detail::EcsAssertFailed(#condition, __FILE__, __LINE__))
#else
#define KEL_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif

namespace kel::detail {

[[noreturn]] inline void EcsAssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: ECS internal check failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace kel::detail
