#pragma once

#include <cstddef>

namespace game_test {
// Global allocations since the program started (the test binary replaces operator new).
std::size_t AllocationCount();
}  // namespace game_test
