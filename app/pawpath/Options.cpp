/*
 * Turns the command line into Options in two steps. Most flags are bound straight to their fields,
 * while the text of --level, --frames and --autoplay is kept in locals and converted once the
 * parser is done. WholeNumber and NotEmpty print their own message and return false, on which
 * ParseOptions stops with 2; errors the parser finds itself keep the parser's exit code. Flags
 * that exclude each other are not checked here.
 */
#include "Options.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

namespace pawpath {
namespace {

// A whole number in [min, max] from a flag's text; otherwise prints one line that says what was expected
// and what came, and returns false. The numbers are read here rather than by the parser, whose messages
// quote its own bounds as 309-digit numbers.
template <class T>
bool WholeNumber(const char* flag, const std::string& text, T min, T max, T& out) {
    // Read as 64 bits whatever T is, so that a value beyond T can still be named as too large:
    // --level 3000000000 parses here and then fails against the limit of 2147483647.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" leaves ptr short of the end
    // and is refused. It skips neither blanks nor a plus sign, so "+5" is refused too.
    const bool number = !text.empty() && ptr == end && ec != std::errc::invalid_argument;
    // Too large means either past 64 bits without a minus sign, or parsed but above max. A
    // negative overflow gets the message about min instead. An overflow needs digits, so text is
    // not empty when front() is read.
    const bool tooLarge = (ec == std::errc::result_out_of_range && text.front() != '-') ||
                          (number && ec == std::errc() && value > static_cast<std::int64_t>(max));
    if (number && ec == std::errc() && value >= static_cast<std::int64_t>(min) && !tooLarge) {
        out = static_cast<T>(value);
        return true;
    }
    if (tooLarge)
        std::fprintf(stderr, "pawpath: %s must be a whole number of at most %lld, got %s\n", flag,
                     static_cast<long long>(max), text.c_str());
    else
        std::fprintf(stderr, "pawpath: %s must be a whole number of %lld or more, got %s\n", flag,
                     static_cast<long long>(min), text.empty() ? "nothing" : text.c_str());
    return false;
}

// An option left out passes; one given with an empty value is refused. The rest of the program
// takes an empty string to mean the flag was not given, so it would quietly use the default folder
// or save no picture.
bool NotEmpty(const char* flag, const char* what, const CLI::Option* option, const std::string& value) {
    if (option->count() == 0 || !value.empty()) return true;
    std::fprintf(stderr, "pawpath: %s needs %s, got an empty value\n", flag, what);
    return false;
}

}  // namespace

int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App app{"Pawpath: a portrait puzzle game of dogs that walk their lines", "pawpath"};
    app.set_version_flag("--version", PAWPATH_VERSION);
    std::string levelText, framesText, autoplayText;
    app.add_flag("--headless", o.headless,
                 "Run without a window or graphics (null mode), with a fixed frame time");
    app.add_flag("--offscreen", o.offscreen, "Render without a display (screenshots, render tests)");
    auto* dataDir = app.add_option("--data-dir", o.dataDir, "Folder for saves, preferences and logs");
    app.add_flag("--dev", o.dev, "Development mode: developer console and cheats");
    auto* level = app.add_option("--level", levelText, "Level number to start at (1 or more)");
    app.add_option("--scene", o.scene, "Scene file to load (a content path or a file path)");
    auto* frames = app.add_option("--frames", framesText, "Number of frames to run, then exit");
    auto* autoplay =
        app.add_option("--autoplay", autoplayText, "Let the bot play N levels (all when N is left out)")
            ->expected(0, 1);
    auto* screenshot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE");
    app.add_flag("--touch", o.touch, "Act as a mobile platform: the mouse acts as a touch screen");
    app.add_option("--hold", o.hold,
                   "Development mode: hold the primary mouse button at pixel X Y (from the bottom left) from "
                   "the first frame, for scripted pictures")
        ->expected(2);
    app.add_option(
        "--replay", o.replay,
        "Play a recorded level back (from the data folder's replays/) and say whether it ended the "
        "same way");
    app.add_flag("--upload-log", o.uploadLog,
                 "Upload the developer log file to the configured FTP server, print the remote name and the "
                 "server's reply, and exit (0 only when the server confirmed the transfer)");
    app.add_flag("--devui-hash", o.devuiHash,
                 "Read an access code from standard input and print the developer console's expected result "
                 "for it (the hash setting), with the configured pass phrase and salt");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here as well: exit prints their text and returns 0,
        // which still tells the caller to stop.
        return app.exit(e);
    }
    constexpr int kIntMax = std::numeric_limits<int>::max();
    if (level->count() > 0) {
        int value = 0;
        if (!WholeNumber("--level", levelText, 1, kIntMax, value)) return 2;
        o.level = value;
    }
    if (frames->count() > 0) {
        std::int64_t value = 0;
        // Zero frames is accepted, unlike level 0. The type is spelled out because the literal 0
        // is an int and would clash with the 64-bit bound when T is deduced.
        if (!WholeNumber<std::int64_t>("--frames", framesText, 0, std::numeric_limits<std::int64_t>::max(),
                                       value))
            return 2;
        o.frames = value;
    }
    // A bare --autoplay counts as given but leaves its text empty, so the conversion is skipped
    // and autoplayLevels stays 0. Writing --autoplay 0 comes to the same.
    o.autoplay = autoplay->count() > 0;
    // Left out, the count is every level.
    if (o.autoplay && !autoplayText.empty() &&
        !WholeNumber("--autoplay", autoplayText, 0, kIntMax, o.autoplayLevels))
        return 2;
    if (!NotEmpty("--data-dir", "a folder", dataDir, o.dataDir)) return 2;
    if (!NotEmpty("--screenshot", "a file name", screenshot, o.screenshot)) return 2;
    return -1;
}

}  // namespace pawpath
