#pragma once

#include <cstddef>

namespace kel_test {

// Number of global operator new calls since the program started. A test program that links
// tests/support/AllocationCounter.cpp has its global allocation functions replaced by counting ones.
std::size_t AllocationCount();

}  // namespace kel_test
