// Plays a replay back through the engine's input, as the platform's events would arrive: each recorded
// press, move and release at the start of its frame, each frame lasting its recorded time, the dogs' random
// pieces seeded as recorded. It watches the level as the recorder did and says whether it ended the same way.
#pragma once

#include <cstdint>

#include "engine/Subsystem.h"
#include "game/replay/LevelOutcomeWatch.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class Input;
}

namespace game {

class ReplayPlayer final : public engine::Subsystem {
public:
    ReplayPlayer(const Replay& replay, engine::Input& input);

    const char* Name() const override { return "replay-player"; }
    // After the platform's event pump, before the widget pass reads the pointers.
    int Order() const override { return -900; }
    void Startup(engine::Engine& engine) override;
    void BeginFrame() override;
    void AfterLateUpdate() override;
    void EndFrame() override;
    void SceneUnloading(engine::Scene& scene) override;
    void SceneLoaded(engine::Scene& scene) override;

    // The first level scene loaded after this starts the playback (call before loading it).
    bool Started() const { return started_; }
    // Every recorded frame ran, or the level was left.
    bool Done() const { return done_; }
    std::int64_t FramesPlayed() const { return frame_; }
    const ReplayOutcome& Outcome() const { return watch_.Outcome(); }
    bool Same() const { return Done() && frame_ == replay_.frames && Outcome() == replay_.outcome; }

private:
    const Replay& replay_;
    engine::Input& input_;
    engine::Engine* engine_ = nullptr;
    LevelOutcomeWatch watch_;
    std::size_t next_ = 0;
    std::int64_t frame_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool inFrame_ = false;
    bool savedDeterministic_ = false;
    float savedFrameTime_ = 0.0f;
};

}  // namespace game
