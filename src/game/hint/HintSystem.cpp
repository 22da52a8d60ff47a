/*
 * Keeps one hint at a time in target_, tap_ and highlight_: ShowHint fills them, Point refreshes
 * them while the hint lasts, and Finish clears them. Update drives this from two sources, the hint
 * button and a timer that grows while no finger is down. target_ alone decides whether a hint is
 * showing, and it is set only once a canvas and a screen point exist, so a failed attempt leaves
 * no half-shown hint behind.
 */
#include "game/hint/HintSystem.h"

#include "core/GameTime.h"
#include "ecs/World.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "game/dogs/DogComponents.h"
#include "game/hint/HintBoard.h"
#include "game/hint/HintComponents.h"
#include "game/level/LevelAnalytics.h"
#include "game/level/LevelState.h"
#include "game/level/SceneFlow.h"
#include "game/screens/LevelListComponents.h"
#include "input/FingerInput.h"
#include "tutorial/TutorialUtils.h"

namespace game {
namespace {

// A destroyed dog counts as started too, so a hint whose target vanishes ends; the short circuit
// also keeps HasComponent off a dead entity.
bool Started(kel::Entity dog) {
    return !dog.IsAlive() || dog.HasComponent<StartMoveComp>() || dog.HasComponent<DogMoveComp>() ||
           dog.HasComponent<JumpBackComp>();
}

bool HasCanvas(kel::World& world) {
    bool found = false;
    kel::Q(world).For<kel::HighlightUIComp>([&](kel::HighlightUIComp&) { found = true; });
    return found;
}

// The dog's screen point, where the hand presses.
std::optional<glm::vec2> ScreenPointOf(kel::Entity dog) {
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    engine::Transform* t = dog.IsAlive() ? kel::GetTransform(dog) : nullptr;
    if (camera == nullptr || t == nullptr) return std::nullopt;
    const glm::vec3 s = camera->WorldToScreenPoint(t->GetPosition());
    return glm::vec2(s.x, s.y);
}

}  // namespace

void HintSystem::Update() {
    const LevelState* state = GetInjection<LevelState>();
    // The hand's canvas sits above popups, so no hint while the level list is open.
    bool listOpen = false;
    Q().For<LevelListComp>([&](LevelListComp&) { listOpen = true; });
    const bool playing = state != nullptr && state->state == GameState::Game && !listOpen;
    if (!playing) {
        // Zeroed outside play, so time spent in the level list or after the level has ended does
        // not count towards the next nudge.
        idle_ = 0.0f;
        if (Showing()) Finish();
        return;
    }
    bool asked = false;
    Q().For<HintUIComp>([&](HintUIComp& ui) {
        const kel::ButtonMono* b = ui.hintButton.Get();
        asked = asked || (b != nullptr && b->clicked);
    });
    // Only a hint from the button is reported; the idle nudge below calls ShowHint without an
    // event.
    if (asked && ShowHint()) LevelAnalytics::Send("hint_used_common", SceneFlow::CurrentLevelNo());

    if (Showing()) {
        if (Started(target_) || (tap_ && tap_->done)) {
            Finish();
        } else {
            Point();
        }
    }

    const kel::Finger finger = kel::FingerInput::Default();
    // A running hint holds the timer at zero, so the next nudge needs a full kIdleSeconds after it
    // ends.
    if (finger.down || finger.downThisFrame || Showing()) {
        idle_ = 0.0f;
        return;
    }
    idle_ += kel::GameTime::DeltaTime();
    const int levelNo = SceneFlow::CurrentLevelNo();
    if (idle_ >= kIdleSeconds && levelNo >= 1 && levelNo <= kIdleNudgeLevels) {
        // Reset before the attempt: when ShowHint fails, the next try comes 8 seconds later and
        // not on the next frame.
        idle_ = 0.0f;
        ShowHint();
    }
}

bool HintSystem::ShowHint() {
    const LevelState* state = GetInjection<LevelState>();
    if (state == nullptr || state->state != GameState::Game) return false;
    const kel::Entity dog = HintBoard::Target(world());
    if (dog.IsNull()) return false;
    // A new hint replaces a running one, whose highlight must be released before highlight_ is
    // overwritten below.
    if (Showing()) Finish();
    if (!EnsureCanvas()) return false;
    const std::optional<glm::vec2> at = ScreenPointOf(dog);
    if (!at) return false;
    target_ = dog;
    kel::World& w = world();
    // The dog is tapped when the finger's ray meets its body; the tap is not forced, any other dog may go.
    tap_.emplace(w, *at, false, 1.0f, 0.25f, 0.25f, [dog] {
        // The dog is captured by value, so this test does not depend on target_. Its screen point
        // is projected anew at each call, and the finger must be nearer to it than
        // CMtoScreen(1.0f).
        const std::optional<glm::vec2> p = ScreenPointOf(dog);
        return p && dog.IsAlive() && dog.HasComponent<MoveComp>() &&
               glm::distance(kel::FingerInput::Default().pos, *p) < kel::TutorialUtils::CMtoScreen(1.0f);
    });
    const kel::HighlightUIComp canvas = kel::TutorialUtils::HighlightCanvas(w);
    highlight_ = canvas.NewHighlight();
    kel::TutorialUtils::ShowHand(w);
    Point();
    return true;
}

bool HintSystem::EnsureCanvas() {
    if (HasCanvas(world())) return true;
    if (!canvasCloned_) {
        // Set before the search, so a missing template is logged once and later calls just report
        // whether a canvas exists.
        canvasCloned_ = true;
        engine::GameObject* original = nullptr;
        Q().For<HintUIComp>([&](HintUIComp& ui) {
            if (original == nullptr) original = ui.tutorialUi.Get();
        });
        if (original == nullptr) {
            engine::Log::Error(
                "[HintSystem] HintSerialized.tutorialUi: expected the tutorial canvas template");
            return false;
        }
        kel::GameObjectEntityCreation::Instantiate(world(), *original);
    }
    return HasCanvas(world());
}

void HintSystem::Point() {
    const std::optional<glm::vec2> at = ScreenPointOf(target_);
    // Without a main camera the hint stays open and unmoved, and a later frame can pick it up
    // again.
    if (!at || !tap_) return;
    tap_->clickPosScreen = *at;
    tap_->Update();
    if (highlight_ && HasCanvas(world())) {
        engine::Transform* t = kel::GetTransform(target_);
        if (t != nullptr)
            highlight_->SetPosSize(highlight_->WorldToScreenPosSize(t->GetPosition(), glm::vec3(1.2f), true));
    }
}

void HintSystem::Finish() {
    kel::World& w = world();
    // The hand and the highlight are touched only while a canvas entity exists; the hint's own
    // state is cleared either way.
    if (HasCanvas(w)) {
        kel::TutorialUtils::HideHand(w);
        if (highlight_) kel::TutorialUtils::HighlightCanvas(w).ReleaseHighlight(*highlight_);
    }
    highlight_.reset();
    tap_.reset();
    target_ = kel::Entity::Null;
}

}  // namespace game
