/*
 * Drives a recorded level once the first scene with a LevelController has loaded. In each frame
 * BeginFrame puts the recorded time on the engine's clock and feeds that frame's events to the
 * input, AfterLateUpdate observes the level and advances the frame count, and EndFrame puts the
 * clock settings back. The replay and the input are held by reference and must outlive the player.
 */
#include "game/replay/ReplayPlayer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "game/dogs/DogRandom.h"
#include "game/level/LevelController.h"

namespace game {

ReplayPlayer::ReplayPlayer(const Replay& replay, engine::Input& input) : replay_(replay), input_(input) {}

void ReplayPlayer::Startup(engine::Engine& engine) {
    engine_ = &engine;
}

void ReplayPlayer::SceneLoaded(engine::Scene&) {
    if (started_ || engine::FindObjectOfType<LevelController>() == nullptr) return;
    started_ = true;
    DogRandom::Engine().seed(replay_.seed);
    input_.Reset();
    input_.SetMouseEmulatesTouch(false);  // recorded touches come as touches, the mouse as the mouse
    input_.SetMobilePlatform(replay_.mobile);
    watch_.Reset();
    if (replay_.frames == 0) done_ = true;
}

void ReplayPlayer::SceneUnloading(engine::Scene&) {
    // Leaving midway keeps the frame count short of the replay's, so Same() stays false.
    if (started_) done_ = true;
}

void ReplayPlayer::BeginFrame() {
    if (!started_ || done_ || engine_ == nullptr) return;
    // The frame lasts what it lasted when it was recorded; the engine's own clock returns at the frame's end.
    engine::TimeState& time = engine_->GetTime();
    savedDeterministic_ = time.deterministic;
    savedFrameTime_ = time.deterministicFrameTime;
    time.deterministic = true;
    time.deterministicFrameTime = replay_.FrameTime(frame_);
    inFrame_ = true;
    // The events must be in frame order: with frames 0, 0, 3 the first pass feeds two, the next
    // two none and the fourth one. An event behind the current frame would hold up all later ones.
    for (; next_ < replay_.events.size() && replay_.events[next_].frame == frame_; ++next_) {
        const ReplayEvent& e = replay_.events[next_];
        const glm::vec2 p(e.x, e.y);
        switch (e.kind) {
            case ReplayEventKind::Press:
                input_.PressAt(p, e.finger);
                break;
            case ReplayEventKind::Move:
                input_.MoveTo(p, e.finger);
                break;
            case ReplayEventKind::Release:
                input_.ReleaseAt(p, e.finger);
                break;
            case ReplayEventKind::Cancel:
                input_.CancelTouch(e.finger);
                break;
        }
    }
}

void ReplayPlayer::AfterLateUpdate() {
    if (!inFrame_) return;
    watch_.Observe();
    ++frame_;
    if (frame_ >= replay_.frames) done_ = true;
}

void ReplayPlayer::EndFrame() {
    // Checks inFrame_ and not done_, so the clock is also restored after the last frame.
    if (!inFrame_ || engine_ == nullptr) return;
    inFrame_ = false;
    engine::TimeState& time = engine_->GetTime();
    time.deterministic = savedDeterministic_;
    time.deterministicFrameTime = savedFrameTime_;
}

}  // namespace game
