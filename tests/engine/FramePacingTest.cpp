#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/FramePacing.h"

namespace engine {
namespace {

constexpr std::int64_t kPeriod = 1000;

// Frames that take the given times, after a first frame that ended at t = 1000: the sleep after each, and
// when the last sleep ends.
struct Paced {
    std::vector<std::int64_t> sleeps;
    std::int64_t end = 0;
};
Paced RunFrames(const std::vector<std::int64_t>& work) {
    std::int64_t deadline = 0;
    std::int64_t now = 1000;
    EXPECT_EQ(FrameSleep(deadline, now, kPeriod), 0) << "nothing to wait for before the first frame";
    Paced p;
    for (std::int64_t w : work) {
        now += w;
        const std::int64_t sleep = FrameSleep(deadline, now, kPeriod);
        p.sleeps.push_back(sleep);
        now += sleep;
    }
    p.end = now;
    return p;
}

TEST(FramePacing, SleepsOnlyWhatIsLeftOfThePeriodAndNeverAfterALateFrame) {
    struct Case {
        const char* label;
        std::vector<std::int64_t> work;
        std::vector<std::int64_t> sleeps;
    };
    const Case cases[] = {
        {"on time: the rest of each period", {300, 900, 0}, {700, 100, 1000}},
        {"a little late: no sleep, the next period counts from its end", {1200, 300}, {0, 700}},
        {"more than a period late", {2500, 400}, {0, 600}},
        {"exactly on the deadline", {1000, 1000}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RunFrames(c.work).sleeps, c.sleeps);
    }
}

// A board whose frames take 1.5 periods runs at the rate it can manage, not at half the target.
TEST(FramePacing, ASlowBoardRunsAsFastAsItsFrames) {
    const std::vector<std::int64_t> work(60, 1500);
    const Paced p = RunFrames(work);
    EXPECT_EQ(p.end - 1000, 60 * 1500);
}

}  // namespace
}  // namespace engine
