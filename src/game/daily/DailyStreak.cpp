/*
 * Keeps the run of consecutive days with a solved daily board in three save entries.
 * RecordDailySolve loads them, lets Solve apply the date and, only when that date is new, stores
 * the result and sends the event. Solve and Current both use PreviousDay to tell whether two dates
 * are neighbours.
 */
#include "game/daily/DailyStreak.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "game/daily/DailyBoard.h"
#include "game/level/LevelAnalytics.h"
#include "save/DataEntry.h"

namespace game {
namespace {

const kel::DataEntry<std::string>& LastSolvedEntry() {
    static const kel::DataEntry<std::string> entry{"daily_last_solved", ""};
    return entry;
}
const kel::DataEntry<int>& StreakEntry() {
    static const kel::DataEntry<int> entry{"daily_streak", 0};
    return entry;
}
const kel::DataEntry<int>& BestEntry() {
    static const kel::DataEntry<int> entry{"daily_best", 0};
    return entry;
}

}  // namespace

std::string PreviousDay(const std::string& date) {
    int y = 0;
    unsigned m = 0, d = 0;
    char tail = 0;
    // The trailing %c catches a leftover character: "2026-1-012" has ten characters but reads four
    // fields and is refused.
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return "";
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ymd.ok()) return "";
    // Subtracting on a day count crosses month and year ends: 2028-03-01 gives 2028-02-29.
    const std::chrono::year_month_day prev{std::chrono::sys_days{ymd} - std::chrono::days{1}};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(prev.year()),
                       static_cast<unsigned>(prev.month()), static_cast<unsigned>(prev.day()));
}

int DailyStreak::Current(const std::string& today) const {
    if (lastSolved.empty()) return 0;
    return lastSolved == today || lastSolved == PreviousDay(today) ? streak : 0;
}

bool DailyStreak::Solve(const std::string& today) {
    if (lastSolved == today) return false;
    // PreviousDay returns "" for a malformed date, which an empty lastSolved would match, hence
    // the first test. With a streak of 4 up to 2026-12-24, solving 2026-12-25 gives 5, but solving
    // 2026-12-26 instead gives 1.
    streak = !lastSolved.empty() && lastSolved == PreviousDay(today) ? streak + 1 : 1;
    lastSolved = today;
    best = std::max(best, streak);
    return true;
}

DailyStreak DailyStreak::Load() {
    DailyStreak s;
    s.lastSolved = LastSolvedEntry().V();
    // A negative stored streak is raised to 0 and best to at least the streak, so best >= streak
    // >= 0 after loading.
    s.streak = std::max(0, StreakEntry().V());
    s.best = std::max(s.streak, BestEntry().V());
    return s;
}

void DailyStreak::Store() const {
    LastSolvedEntry().V(lastSolved);
    StreakEntry().V(streak);
    BestEntry().V(best);
}

bool RecordDailySolve(const std::string& date) {
    DailyStreak s = DailyStreak::Load();
    if (!s.Solve(date)) return false;
    s.Store();
    LevelAnalytics::Send("daily_solved", DailyBoard::kDifficultyLevel);
    return true;
}

}  // namespace game
