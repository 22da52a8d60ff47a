/*
 * Keeps the pace from a deadline the caller holds between calls, so a slight oversleep shortens
 * the next sleep.
 */
#include "engine/FramePacing.h"

namespace engine {

std::int64_t FrameSleep(std::int64_t& deadline, std::int64_t now, std::int64_t period) noexcept {
    if (deadline == 0 || now >= deadline) {
        deadline = now + period;
        return 0;
    }
    const std::int64_t sleep = deadline - now;
    // With deadline 100, now 90 and period 16, this sleeps 10 and leaves 116.
    deadline += period;
    return sleep;
}

}  // namespace engine
