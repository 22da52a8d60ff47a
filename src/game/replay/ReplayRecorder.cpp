/*
 * Turns each level scene into one Replay and hands it to ReplayStore. SceneLoaded starts a fresh
 * record with a new seed, AfterLateUpdate appends one frame of input and time, and Finish closes
 * the record with the watched outcome and writes it. Unloading, loading another scene, shutdown
 * and quitting all lead to Finish, and the recording_ flag lets just the first of them write. A
 * daily board's date waits in a static string until the next scene load takes it.
 */
#include "game/replay/ReplayRecorder.h"

#include <algorithm>
#include <chrono>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "game/dogs/DogRandom.h"
#include "game/level/LevelController.h"
#include "game/level/SceneFlow.h"
#include "game/replay/ReplayStore.h"
#include "input/FingerInput.h"

namespace game {
namespace {

// Kept outside the recorder because NextLevelIsDaily is static and has no instance to store the
// date in.
std::string& PendingDaily() {
    static std::string date;
    return date;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", fmt::gmtime(std::chrono::system_clock::to_time_t(now)));
}

// A scene opened by file path is named by its content path when it lies in the content folder.
std::string ContentPath(const std::string& path, const std::filesystem::path& contentRoot) {
    const std::filesystem::path p(path);
    if (!p.is_absolute() || contentRoot.empty()) return path;
    std::error_code ec;
    const std::filesystem::path rel = std::filesystem::relative(p, contentRoot, ec);
    // With the root /game/content, /game/content/a/B.scene becomes a/B.scene. A path outside the
    // root comes out starting with ".." (or empty when the two share no root) and is kept as it
    // was given.
    if (ec || rel.empty() || *rel.begin() == "..") return path;
    return rel.generic_string();
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

ReplayRecorder::~ReplayRecorder() {
    // The quit handler captures this, so it must not outlive the recorder. After Shutdown engine_
    // is null and there is nothing left to remove.
    if (engine_ != nullptr && quitHandler_ != 0) engine_->Quitting().Remove(quitHandler_);
}

void ReplayRecorder::Attach(engine::Engine& engine) {
    static ReplayRecorder recorder;
    // engine_ is set in Startup and cleared in Shutdown, so this tells whether the recorder is
    // running on this engine.
    if (recorder.engine_ == &engine) return;
    engine.AddSubsystem(recorder);
}

void ReplayRecorder::NextLevelIsDaily(std::string date) {
    PendingDaily() = std::move(date);
}

void ReplayRecorder::Startup(engine::Engine& engine) {
    engine_ = &engine;
    recording_ = false;
    lastWritten_.reset();
    quitHandler_ = engine.Quitting().Add([this] { Finish(); });
}

void ReplayRecorder::Shutdown(engine::Engine& engine) {
    // Must come before engine_ is cleared: Finish may need the engine's configuration to find the
    // data folder.
    Finish();
    if (quitHandler_ != 0) engine.Quitting().Remove(quitHandler_);
    quitHandler_ = 0;
    engine_ = nullptr;
}

void ReplayRecorder::SceneLoaded(engine::Scene& scene) {
    // Closes a record still open, since replay_ is about to be overwritten.
    Finish();
    // Taken before the level check, so a date left for a scene without a LevelController is
    // dropped there and can't mark a later level. The clear matters because a moved-from string
    // has no guaranteed content.
    std::string daily = std::move(PendingDaily());
    PendingDaily().clear();
    if (engine::FindObjectOfType<LevelController>() == nullptr) return;
    replay_ = Replay{};
    replay_.recorded = UtcNow();
    replay_.level = std::max(0, SceneFlow::CurrentLevelNo());  // 0: no level of the list (the daily board)
    if (!daily.empty())
        replay_.daily = std::move(daily);
    else
        replay_.scene = ContentPath(scene.GetPath(),
                                    engine_ != nullptr ? engine_->ContentRoot() : std::filesystem::path());
    // Each level draws its own seed from the run's sequence, so a null-mode run still repeats.
    replay_.seed = static_cast<std::uint32_t>(DogRandom::Engine()());
    // The player seeds the same value at the same point, its own SceneLoaded, so draws made from
    // here on repeat in playback.
    DogRandom::Engine().seed(replay_.seed);
    const engine::Input& input = engine::InputSubsystem::Active();
    replay_.width = input.ScreenWidth();
    replay_.height = input.ScreenHeight();
    const kel::IFingerSource* source = kel::FingerInput::Source();
    replay_.mobile = source != nullptr ? source->IsMobilePlatform() : input.IsMobilePlatform();
    // Room for 7200 frames and 256 events up front; a longer level just grows the vectors.
    replay_.frameTimes.reserve(60 * 120);
    replay_.events.reserve(256);
    // A press held over the load stays the finger kit's; the level's own presses start the record.
    mouseHeld_ = kel::FingerInput::State().mouse.down;
    // Starting from the current position keeps a mouse that is held but still from recording a
    // Move in the first frame.
    lastMouse_ = source != nullptr ? source->MousePosition() : glm::vec2(0.0f);
    watch_.Reset();
    recording_ = true;
}

void ReplayRecorder::SceneUnloading(engine::Scene&) {
    Finish();
}

void ReplayRecorder::AfterLateUpdate() {
    if (!recording_) return;
    // Runs before the frame count goes up, so the events carry the same zero-based index as the
    // frame time pushed next.
    if (const kel::IFingerSource* source = kel::FingerInput::Source()) RecordFingers(*source);
    replay_.frameTimes.push_back(engine::Time::UnscaledDeltaTime());
    watch_.Observe();
    ++replay_.frames;
}

void ReplayRecorder::RecordFingers(const kel::IFingerSource& source) {
    const std::int64_t frame = replay_.frames;
    const glm::vec2 pos = source.MousePosition();
    auto add = [&](int finger, ReplayEventKind kind, glm::vec2 p) {
        replay_.events.push_back({frame, finger, kind, p.x, p.y});
    };
    const bool down = source.MouseButtonDownThisFrame();
    const bool up = source.MouseButtonUpThisFrame();
    constexpr int kMouse = kel::IFingerSource::MousePointerId;
    if (down && up) {
        // Both in one frame: a held button was let go and pressed again, or a short click.
        if (mouseHeld_) {
            // The order follows the state before this frame. A held button gives Release, Press
            // and stays held; a free one gives Press, Release and stays free. Swapped, playback
            // would end the frame with the button in the wrong state.
            add(kMouse, ReplayEventKind::Release, pos);
            add(kMouse, ReplayEventKind::Press, pos);
        } else {
            add(kMouse, ReplayEventKind::Press, pos);
            add(kMouse, ReplayEventKind::Release, pos);
            mouseHeld_ = false;
        }
    } else if (down) {
        add(kMouse, ReplayEventKind::Press, pos);
        mouseHeld_ = true;
    } else if (up) {
        add(kMouse, ReplayEventKind::Release, pos);
        mouseHeld_ = false;
    } else if (mouseHeld_ && pos != lastMouse_) {
        add(kMouse, ReplayEventKind::Move, pos);
    }
    // Updated on every frame, held or not, so a Move is measured against the previous frame: held
    // at (10, 10) and then at (12, 10) records one, resting at (12, 10) records none.
    lastMouse_ = pos;

    for (int i = 0; i < source.TouchCount(); ++i) {
        const kel::TouchSample t = source.GetTouch(i);
        switch (t.phase) {
            case kel::TouchPhase::Began:
                add(t.fingerId, ReplayEventKind::Press, t.position);
                break;
            case kel::TouchPhase::Moved:
                add(t.fingerId, ReplayEventKind::Move, t.position);
                break;
            case kel::TouchPhase::Ended:
                add(t.fingerId, ReplayEventKind::Release, t.position);
                break;
            case kel::TouchPhase::Canceled:
                add(t.fingerId, ReplayEventKind::Cancel, t.position);
                break;
            case kel::TouchPhase::Stationary:
                break;
        }
    }
}

std::optional<std::filesystem::path> ReplayRecorder::Finish() {
    if (!recording_) return std::nullopt;
    // Cleared before anything can fail, so a level that could not be written is not tried again by
    // the next caller.
    recording_ = false;
    replay_.outcome = watch_.Outcome();
    const auto& times = replay_.frameTimes;
    // Equal times shrink to one value: 300 frames of the same length leave a single frameTime and
    // an empty list. The comparison is exact, so nothing is rounded away, and one differing frame
    // keeps the whole list.
    if (!times.empty() &&
        std::all_of(times.begin(), times.end(), [&](float t) { return t == times.front(); })) {
        replay_.frameTime = times.front();
        replay_.frameTimes.clear();
    } else if (times.empty()) {
        // No frame was recorded, so the time comes from the configuration, or is 1/60 s without an
        // engine.
        replay_.frameTime = engine_ != nullptr ? engine_->Config().fixedFrameTime : 1.0f / 60.0f;
    }
    const std::filesystem::path dataDir =
        !dataDir_.empty() ? dataDir_
                          : (engine_ != nullptr ? engine_->Config().dataDir : std::filesystem::path());
    // With neither an own folder nor an engine folder the level is dropped unwritten.
    if (dataDir.empty()) return std::nullopt;
    try {
        lastWritten_ = ReplayStore::Write(dataDir, replay_);
        return lastWritten_;
    } catch (const std::exception& e) {
        // A failed write costs the replay but not the game, and lastWritten_ keeps the path of the
        // last one that succeeded.
        engine::Log::Error("[Replay] could not write the replay of {}: {}", replay_.scene, e.what());
        return std::nullopt;
    }
}

}  // namespace game
