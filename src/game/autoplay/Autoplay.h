#pragma once

// Autoplay: a bot that plays the levels as a person would.

#include <ostream>
#include <string>
#include <vector>

namespace game {

class GameHost;

// A bot that plays like a person: it reads the board from the world, taps a dog whose way is clear with a
// synthetic press and release at the dog's screen point, waits until the dog has left or bounced, and goes
// on to the next level through the continue button of the level-complete screen.
class Autoplay {
public:
    struct Options {
        int firstLevel = 1;
        int levels = 1;
        float levelTimeLimit = 120.0f;  // seconds of game time before a level counts as stuck
    };
    struct LevelResult {
        int levelNo = 0;
        int taps = 0;
        int bounces = 0;
        int stars = 0;  // the win card's rating, from the game's own bump count
        float seconds = 0.0f;
        bool complete = false;
        bool stopped = false;  // the run was asked to quit before the level was done
    };

    Autoplay(GameHost& host, Options options);

    // Plays the levels; writes one line per level and a summary. Returns the number of levels that got
    // stuck. A quit (a signal, the window's close) ends the run early: the level it interrupted counts as
    // stopped, the levels after it are not played, and neither counts as complete or stuck. The levels end at
    // the last level number.
    int Run(std::ostream& out);
    const std::vector<LevelResult>& Results() const { return results_; }

private:
    LevelResult PlayLevel(int levelNo);
    bool ClickContinue();

    GameHost& host_;
    Options options_;
    std::vector<LevelResult> results_;
};

// The ordered level scenes of the build: content/levels/levels.json when present, else the project's scene
// list without the boot scene.
std::vector<std::string> ShippedLevelScenes(const std::string& contentRoot);

}  // namespace game
