#include "Options.h"

#include <CLI/CLI.hpp>

namespace pawpath {

int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Pawpath: a portrait puzzle game of dogs that walk their lines", "pawpath"};
    app.set_version_flag("--version", PAWPATH_VERSION);
    app.add_flag("--headless", o.headless,
                 "Run without a window or graphics (null mode), with a fixed frame time");
    app.add_flag("--offscreen", o.offscreen, "Render without a display (screenshots, render tests)");
    app.add_option("--data-dir", o.dataDir, "Folder for saves, preferences and logs");
    app.add_flag("--dev", o.dev, "Development mode: developer console and cheats");
    app.add_option("--level", o.level, "Level number to start at")->check(CLI::PositiveNumber);
    app.add_option("--scene", o.scene, "Scene file to load (a content path or a file path)");
    app.add_option("--frames", o.frames, "Number of frames to run, then exit")->check(CLI::NonNegativeNumber);
    auto* autoplay =
        app.add_option("--autoplay", o.autoplayLevels, "Let the bot play N levels (all when N is left out)")
            ->expected(0, 1)
            ->default_str("0")
            ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
    app.add_flag("--touch", o.touch, "Act as a mobile platform: the mouse acts as a touch screen");
    app.add_option("--hold", o.hold,
                   "Development mode: hold the primary mouse button at pixel X Y (from the bottom left) from "
                   "the first frame, for scripted pictures")
        ->expected(2);
    app.add_option("--replay", o.replay,
                   "Play a recorded level back (from the data folder's replays/) and say whether it ended the "
                   "same way");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    o.autoplay = autoplay->count() > 0;
    return -1;
}

}  // namespace pawpath
