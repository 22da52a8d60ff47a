#pragma once

#include <cstddef>

namespace kel_test {

// Global operator new calls (plain, array and nothrow forms) since the program started. A test program that
// links tests/support/AllocationCounter.cpp has its global allocation functions replaced by counting ones.
std::size_t AllocationCount();

}  // namespace kel_test
