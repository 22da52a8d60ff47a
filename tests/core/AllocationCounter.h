#pragma once

#include <cstddef>

namespace kel_test {

// Number of global operator new calls since the program started (the test binary replaces them).
std::size_t AllocationCount();

}  // namespace kel_test
