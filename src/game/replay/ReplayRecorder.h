// Records every level played into the data folder's replays: the level, the seed of the dogs' random pieces,
// the screen, each frame's time and the finger presses, moves and releases the finger kit saw, frame by
// frame.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/Subsystem.h"
#include "game/replay/LevelOutcomeWatch.h"
#include "game/replay/ReplayFile.h"

namespace kel {
class IFingerSource;
}

namespace game {

class ReplayRecorder final : public engine::Subsystem {
public:
    // Records into <dataDir>/replays; the engine's data folder when empty.
    explicit ReplayRecorder(std::filesystem::path dataDir = {});
    ~ReplayRecorder() override;

    // The recorder the game runs with, added to the engine once (later calls on the same engine do nothing).
    static void Attach(engine::Engine& engine);

    const char* Name() const override { return "replay-recorder"; }
    void Startup(engine::Engine& engine) override;
    void Shutdown(engine::Engine& engine) override;
    void AfterLateUpdate() override;
    void SceneUnloading(engine::Scene& scene) override;
    void SceneLoaded(engine::Scene& scene) override;

    // Ends the level being recorded and writes it (also on quit). Returns the file written, if any.
    std::optional<std::filesystem::path> Finish();
    bool Recording() const { return recording_; }
    const std::optional<std::filesystem::path>& LastWritten() const { return lastWritten_; }

    // The daily board names its date here before its scene loads (its scene is built, not a content file).
    static void NextLevelIsDaily(std::string date);

private:
    void RecordFingers(const kel::IFingerSource& source);

    std::filesystem::path dataDir_;
    engine::Engine* engine_ = nullptr;
    std::uint64_t quitHandler_ = 0;
    bool recording_ = false;
    bool mouseHeld_ = false;
    glm::vec2 lastMouse_{0.0f};
    Replay replay_;
    LevelOutcomeWatch watch_;
    std::optional<std::filesystem::path> lastWritten_;
};

}  // namespace game
