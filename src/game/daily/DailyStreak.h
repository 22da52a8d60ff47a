// The streak of days on which the daily board was solved, kept in the game save.
#pragma once

#include <string>

namespace game {

struct DailyStreak {
    std::string lastSolved;  // YYYY-MM-DD, "" when never
    int streak = 0;          // days in a row up to lastSolved
    int best = 0;

    // The streak as it stands on `today`: it lives while the last solve was today or yesterday.
    int Current(const std::string& today) const;
    // After solving the board of `today`; a second solve of the same day changes nothing. Returns whether
    // this was the day's first solve.
    bool Solve(const std::string& today);

    // The game save's entries "daily_last_solved", "daily_streak" and "daily_best".
    static DailyStreak Load();
    void Store() const;
};

// The day before a YYYY-MM-DD date, or "" for a malformed one.
std::string PreviousDay(const std::string& date);

// Counts today's daily solve: the streak stored, one analytics event "daily_solved" the first time a day.
// Returns whether it counted.
bool RecordDailySolve(const std::string& date);

}  // namespace game
