#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "DevCommands.h"
#include "MainCameraRays.h"
#include "Options.h"
#include "ReplayRunner.h"
#include "core/IMGUIScaler.h"
#include "devtools/DevUITabs.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/autoplay/Autoplay.h"
#include "game/boot/PreloadMono.h"
#include "game/boot/QuitSignals.h"
#include "game/boot/RunEnd.h"
#include "game/boot/Startup.h"
#include "game/host/GameHost.h"
#include "game/level/SceneFlow.h"
#include "game/replay/ReplayRecorder.h"

namespace {

// Attaches the platform's immediate GUI to the code-drawn GUI (the developer console, notifications) for
// the life of the platform.
struct GuiAttachment {
    explicit GuiAttachment(engine::Platform& platform) { kel::IMGUIScaler::AttachGui(platform.GetGui()); }
    ~GuiAttachment() { kel::IMGUIScaler::AttachGui(nullptr); }
    GuiAttachment(const GuiAttachment&) = delete;
    GuiAttachment& operator=(const GuiAttachment&) = delete;
};

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "pawpath: %s\n", message.c_str());
    return code;
}

// A user's --scene argument: a file that exists as given (made absolute), otherwise a content path.
std::string SceneArgument(const std::string& arg) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(arg, ec))
        return std::filesystem::absolute(arg).lexically_normal().string();
    return arg;
}

// Every run ends here: the quit notification writes the game save; a save that did not reach the disk turns
// the exit code into a failure, so that a script or launcher notices.
int EndRun(engine::Engine& engine, int code) {
    const std::string error = game::EndRun(engine);
    if (error.empty()) return code;
    return Fail(code != 0 ? code : 1, error);
}

// Flags whose piece is not part of this build say so instead of being ignored.
int RefuseMissingPieces(const pawpath::Options& o) {
    if (o.headless && o.offscreen) return Fail(2, "--headless and --offscreen exclude each other");
    if (o.headless && !o.screenshot.empty())
        return Fail(2,
                    "--screenshot needs the renderer, which draws nothing with --headless; use --offscreen");
    if (o.level && !o.scene.empty()) return Fail(2, "--level and --scene exclude each other");
    if (!o.hold.empty() && !o.dev) return Fail(2, "--hold is a development tool: add --dev");
    if (!o.hold.empty() && o.autoplay) return Fail(2, "--hold and --autoplay exclude each other");
    return 0;
}

// --autoplay [N]: the bot plays N levels (all shipped levels when N is 0) from --level (default 1), one line
// per level and a summary; exit 1 when a level got stuck.
// The bot's levels and its report, on whichever host runs the frames.
int PlayAutoplay(game::GameHost& game, const pawpath::Options& o) {
    const std::vector<std::string> scenes =
        game::ShippedLevelScenes(game.Engine().GetAssets().ContentRoot().string());
    if (scenes.empty()) return Fail(2, "--autoplay: the build lists no level scenes");
    game::SceneFlow::SetLevelScenes(scenes);
    game::Autoplay::Options bot;
    bot.firstLevel = o.level.value_or(1);
    bot.levels = o.autoplayLevels > 0 ? o.autoplayLevels : static_cast<int>(scenes.size());
    game::Autoplay player(game, bot);
    return player.Run(std::cout) == 0 ? 0 : 1;
}

int RunAutoplay(const pawpath::Options& o) {
    if (o.headless) {
        // The end-to-end run: no window, the deterministic clock.
        game::GameHost::Options host;
        host.config.headless = true;
        host.config.deterministic = true;
        host.config.developmentMode = o.dev;
        host.config.dataDir = o.dataDir;
        game::GameHost game(host, engine::Input::Instance());
        game::ReplayRecorder::Attach(game.Engine());
        game::WatchQuitSignals(game.Engine());
        const int code = PlayAutoplay(game, o);
        return EndRun(game.Engine(), code);
    }
    // In a window or offscreen the bot plays on the same platform as a person: everything drawn, the
    // window's events pumped.
    engine::PlatformOptions po;
    po.mode = o.offscreen ? engine::RunMode::Offscreen : engine::RunMode::Window;
    po.touch = o.touch;
    po.engine.deterministic = o.offscreen;
    po.engine.developmentMode = o.dev;
    po.engine.dataDir = o.dataDir;
    engine::Platform platform(po);
    if (!o.screenshot.empty()) platform.GetRenderer().keepLastFrame = true;
    if (!o.screenshot.empty() && platform.GetMode() == engine::RunMode::Null)
        return Fail(1, "--screenshot: no GL context could be made, so nothing is drawn");
    pawpath::InstallMainCameraRays();
    GuiAttachment gui(platform);
    int code = 0;
    {
        game::GameHost game(platform.GetEngine(), platform.GetInput(), o.dev, &platform.GetRenderer());
        game::ReplayRecorder::Attach(game.Engine());
        game::WatchQuitSignals(platform.GetEngine());
        code = PlayAutoplay(game, o);
    }
    code = EndRun(platform.GetEngine(), code);
    if (!o.screenshot.empty() && !platform.SaveScreenshot(o.screenshot))
        return Fail(1, "no screenshot written to " + o.screenshot);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: from here on a signal ends the run through the quit path instead of killing the process.
    game::InstallQuitSignalHandlers();
    pawpath::Options options;
    if (const int code = pawpath::ParseOptions(argc, argv, options); code >= 0) return code;
    if (const int code = RefuseMissingPieces(options); code != 0) return code;
    if (options.uploadLog && options.devuiHash)
        return Fail(2, "--upload-log and --devui-hash exclude each other");
    if (options.uploadLog) return pawpath::UploadLogCommand(options, std::cout, std::cerr);
    if (options.devuiHash) return pawpath::DevuiHashCommand(options, std::cin, std::cout, std::cerr);
    if (!options.replay.empty()) {
        if (options.autoplay || options.level || !options.scene.empty())
            return Fail(2, "--replay plays its own level: leave out --autoplay, --level and --scene");
        try {
            return pawpath::RunReplay(options);
        } catch (const std::exception& e) {
            return Fail(1, e.what());
        }
    }
    if (options.autoplay) {
        try {
            return RunAutoplay(options);
        } catch (const std::exception& e) {
            return Fail(1, e.what());
        }
    }

    try {
        engine::PlatformOptions po;
        po.mode = options.headless    ? engine::RunMode::Null
                  : options.offscreen ? engine::RunMode::Offscreen
                                      : engine::RunMode::Window;
        po.touch = options.touch;
        po.engine.headless = options.headless;
        po.engine.deterministic = options.headless || options.offscreen;  // reproducible offscreen frames
        po.engine.developmentMode = options.dev;
        po.engine.dataDir = options.dataDir;
        engine::Platform platform(po);
        engine::Engine& engine = platform.GetEngine();
        if (!options.screenshot.empty()) platform.GetRenderer().keepLastFrame = true;
        if (!options.screenshot.empty() && platform.GetMode() == engine::RunMode::Null)
            return Fail(1, "--screenshot: no GL context could be made, so nothing is drawn");
        pawpath::InstallMainCameraRays();
        GuiAttachment gui(platform);
        // The console's Scene tab lists the level scenes beside the engine's build list.
        kel::SceneTab::extraScenes = game::ShippedLevelScenes(engine.GetAssets().ContentRoot().string());

        // Without --scene the game boots: boot scene, loading screen, then the level reached (or --level N).
        // With --scene the start-up runs as for the boot, and that scene opens in place of the boot scene,
        // after the services the boot scene would have started.
        game::PreloadMono::UseRenderer(&platform.GetRenderer());
        game::PrepareGame(options.dev);
        game::StartupOptions boot;
        boot.level = options.level;
        if (!options.scene.empty()) boot.bootScene = SceneArgument(options.scene);
        game::ReplayRecorder::Attach(engine);  // before the first scene, which --scene may make a level
        game::Startup(engine, boot);
        // Scripted pointer: pressed before the first frame and never released.
        if (options.hold.size() == 2) engine::Input::Instance().PressAt({options.hold[0], options.hold[1]});
        engine::Scene& active = engine::SceneManager::GetActiveScene();
        std::vector<engine::GameObject*> roots;
        active.GetRootGameObjects(roots);
        std::printf("loaded scene '%s' from %s: %zu objects, %zu at the root\n", active.GetName().c_str(),
                    active.GetPath().c_str(), active.ObjectCount(), roots.size());
        for (const engine::GameObject* r : roots)
            std::printf("  %s (%zu children)\n", r->GetName().c_str(), r->GetTransform().GetChildCount());

        const std::int64_t ran = engine.Run(options.frames ? *options.frames : -1);
        const int code = EndRun(engine, 0);
        game::PreloadMono::UseRenderer(nullptr);
        if (!options.screenshot.empty() && !platform.SaveScreenshot(options.screenshot))
            return Fail(1, "no screenshot written to " + options.screenshot);
        std::printf("ran %lld frames, %.3f s of game time, scene '%s' with %zu objects\n",
                    static_cast<long long>(ran), engine::Time::GameTime(),
                    engine::SceneManager::GetActiveScene().GetName().c_str(),
                    engine::SceneManager::GetActiveScene().ObjectCount());
        return code;
    } catch (const engine::LoadError& e) {
        return Fail(1, e.what());
    } catch (const std::exception& e) {
        return Fail(1, e.what());
    }
}
