#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pawpath {

// Every command-line flag of the game. Pieces that act on a flag read it from here.
struct Options {
    bool headless = false;               // null mode: no window, no GL, deterministic frame time
    bool offscreen = false;              // rendering without a display
    std::string dataDir;                 // overrides the per-application data folder
    bool dev = false;                    // development mode (developer tools, cheats)
    std::optional<int> level;            // level number to start at
    std::string scene;                   // scene file to load instead of the boot flow
    std::optional<std::int64_t> frames;  // frames to run, then exit
    bool autoplay = false;               // the bot taps dogs through the normal input path
    int autoplayLevels = 0;              // levels the bot plays (0: every level)
    std::string screenshot;              // PNG written after the last frame
    bool touch = false;                  // the mouse acts as a touch screen
    std::vector<float> hold;  // development: the primary button held at (x, y) pixels from the start
    std::string replay;       // a replay file to play back instead of the game
    bool uploadLog = false;   // upload the developer log file by FTP, then exit
    bool devuiHash = false;   // print the console's result for a code read from stdin, then exit
};

// Parses argv into options. Returns -1 to go on, or the exit code when the program should stop at once
// (help, version, a malformed command line); messages are printed.
int ParseOptions(int argc, char** argv, Options& out);

}  // namespace pawpath
