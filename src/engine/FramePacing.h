#pragma once

// The frame pacer's arithmetic: how long to sleep before the next frame.

#include <cstdint>

namespace engine {

// The frame pacer's arithmetic, apart from the clock so that it can be tested. `deadline` is when the frame
// that just ended was due to end (0 before the first frame); `now` is when it ended, `period` the frame
// period, all in nanoseconds. Returns how long to sleep and moves `deadline` on to the next frame's end. A
// frame that ends on time sleeps what is left of its period; a late one sleeps nothing and the next period
// counts from its end, so a board slower than the target runs as fast as it can instead of losing a period
// to every late frame.
std::int64_t FrameSleep(std::int64_t& deadline, std::int64_t now, std::int64_t period) noexcept;

}  // namespace engine
