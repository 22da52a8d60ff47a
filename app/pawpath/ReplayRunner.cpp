/*
 * Plays a recorded level back and compares how it ended with the outcome stored in the recording.
 * RunReplay reads the file, settles the data folder and builds a game host at the recorded screen
 * size, either headless or on a platform that draws; both ways use the deterministic clock and
 * meet in Play. Play sets up the level, runs frames with a ReplayPlayer attached and prints both
 * outcomes. Its result becomes the exit code unless a requested screenshot cannot be saved.
 */
#include "ReplayRunner.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include <fmt/format.h>

#include "MainCameraRays.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/autoplay/Autoplay.h"
#include "game/boot/Startup.h"
#include "game/daily/DailyBoard.h"
#include "game/daily/DailyFlow.h"
#include "game/host/GameHost.h"
#include "game/level/SceneFlow.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"

namespace pawpath {
namespace {

// Used for both the recorded and the replayed outcome, so the two printed lines differ only where
// the runs did.
std::string Describe(const game::ReplayOutcome& o) {
    return fmt::format("complete {}, taps {}, bumps {}, dogs left {}, hash {}", o.complete ? "yes" : "no",
                       o.taps, o.bumps, o.dogsLeft, game::HashText(o.hash));
}

// A replay never touches the player's saves or replays: without --data-dir it runs in a folder of its own.
class ScratchDataDir {
public:
    explicit ScratchDataDir(const std::string& given) {
        if (!given.empty()) {
            path_ = given;
            return;
        }
        // The process id keeps replays that run at the same time out of each other's folders.
        path_ = std::filesystem::temp_directory_path() / fmt::format("pawpath-replay-{}", ::getpid());
        owned_ = true;
        std::error_code ec;
        // Clears what an earlier process with the same id may have left, so that the playback does
        // not start from its saves.
        std::filesystem::remove_all(path_, ec);
    }
    // The error_code form keeps a failed removal from throwing out of the destructor.
    ~ScratchDataDir() {
        std::error_code ec;
        if (owned_) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    // True only for the folder named here; a folder given by the user must never be deleted.
    bool owned_ = false;
};

int Play(game::GameHost& host, const game::Replay& replay, const std::string& file) {
    game::StartServices();
    game::SceneFlow::SetLevelScenes(
        game::ShippedLevelScenes(host.Engine().GetAssets().ContentRoot().string()));
    game::SceneFlow::SetCurrentLevelNo(replay.level);
    std::string scene = replay.scene;
    if (!replay.daily.empty()) {
        // The daily board is rebuilt from its date, inside the daily flow it was played in.
        try {
            // The rebuilt board's file takes the place of the recorded scene path. A date that
            // MakeDailyBoard rejects ends the run with 2, before the daily flow is entered or a
            // player attached.
            scene = game::WriteDailyScene(host.Engine().Config().dataDir, game::MakeDailyBoard(replay.daily))
                        .string();
        } catch (const std::invalid_argument& e) {
            std::fprintf(stderr, "pawpath: %s: daily: %s\n", file.c_str(), e.what());
            return 2;
        }
        game::DailySceneFlow::Enter();
    }
    game::ReplayPlayer player(replay, host.Input());
    // Attached before the scene loads, so the player is in place for the level's first frame.
    host.Engine().AddSubsystem(player);
    host.LoadScene(scene);
    // A level left early (a scene load) ends the playback too; the guard only stops a run that never starts.
    for (std::int64_t guard = 0; !player.Done() && !host.QuitRequested() && guard < replay.frames + 10;
         ++guard)
        host.RunFrame();
    // The player is a local variable, so the engine has to let go of it before this function
    // returns. Its frame count and outcome are still read below.
    host.Engine().RemoveSubsystem(player);
    std::cout << fmt::format("replay {}: level {} ({}), {} of {} frames\n", file, replay.level,
                             replay.daily.empty() ? replay.scene : "daily board of " + replay.daily,
                             player.FramesPlayed(), replay.frames);
    std::cout << "  recorded: " << Describe(replay.outcome) << "\n";
    std::cout << "  replayed: " << Describe(player.Outcome()) << "\n";
    const bool same = player.Same();
    std::cout << (same ? "replay: the level ended the same way\n" : "replay: the level ended DIFFERENTLY\n");
    return same ? 0 : 1;
}

}  // namespace

int RunReplay(const Options& o) {
    game::Replay replay;
    try {
        // Read before any folder, host or window is made, so a bad file has nothing to undo.
        replay = game::ReadReplayFile(o.replay);
    } catch (const game::ReplayError& e) {
        std::fprintf(stderr, "pawpath: %s\n", e.what());
        return 2;
    }
    // Declared ahead of the host and the platform, so it is destroyed after them and the scratch
    // folder lasts as long as anything that uses it.
    ScratchDataDir data(o.dataDir);
    if (o.headless) {
        game::GameHost::Options host;
        host.config.headless = true;
        host.config.deterministic = true;
        host.config.developmentMode = o.dev;
        host.config.dataDir = data.Path();
        host.screenWidth = replay.width;
        host.screenHeight = replay.height;
        game::GameHost game(host, engine::Input::Instance());
        return Play(game, replay, o.replay);
    }
    engine::PlatformOptions po;
    po.mode = o.offscreen ? engine::RunMode::Offscreen : engine::RunMode::Window;
    po.width = replay.width;
    po.height = replay.height;
    po.engine.deterministic = true;
    po.engine.developmentMode = o.dev;
    po.engine.dataDir = data.Path();
    engine::Platform platform(po);
    // Has to be set before the frames run, because the picture is saved only after the last one.
    if (!o.screenshot.empty()) platform.GetRenderer().keepLastFrame = true;
    pawpath::InstallMainCameraRays();
    int code = 0;
    {
        // The inner scope destroys the host before the quit notification and the screenshot, while
        // the platform it refers to is still alive.
        game::GameHost game(platform.GetEngine(), platform.GetInput(), o.dev, &platform.GetRenderer());
        // A different size only gives a warning: the playback goes on, and the comparison of
        // outcomes decides the result.
        if (game.ScreenSize() != glm::ivec2(replay.width, replay.height))
            std::fprintf(stderr,
                         "pawpath: the screen is %d x %d pixels, the replay was recorded at %d x %d\n",
                         game.ScreenSize().x, game.ScreenSize().y, replay.width, replay.height);
        code = Play(game, replay, o.replay);
    }
    platform.GetEngine().NotifyQuit();
    // A picture that cannot be written gives 1 whatever Play returned, even when the level ended
    // the same way.
    if (!o.screenshot.empty() && !platform.SaveScreenshot(o.screenshot)) {
        std::fprintf(stderr, "pawpath: no screenshot written to %s\n", o.screenshot.c_str());
        return 1;
    }
    return code;
}

}  // namespace pawpath
