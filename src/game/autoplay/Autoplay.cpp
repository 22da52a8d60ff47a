/*
 * Plays a run of levels through the game host by tapping the screen as a person would, and reports
 * how each one ended. Run starts the services, loads the first level and lets PlayLevel work on
 * one level at a time, then moves on through the continue button or, failing that, by loading the
 * next level itself. PlayLevel rereads the board on each pass, waits while dogs move, follows the
 * tutorial hand where one is shown, and otherwise taps a dog whose way looks clear. Separately,
 * ShippedLevelScenes lists the level scenes from a content file or the project settings.
 */
#include "game/autoplay/Autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "ecs/World.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"
#include "engine/ProjectSettings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/boot/CustomSceneManager.h"
#include "game/boot/Startup.h"
#include "game/dogs/DogComponents.h"
#include "game/host/GameHost.h"
#include "game/level/LevelController.h"
#include "game/level/SceneFlow.h"
#include "game/score/LevelScore.h"
#include "game/score/StarRating.h"
#include "game/screens/ScreenComponents.h"
#include "json_file/JsonFile.h"
#include "tutorial/TutorialComponents.h"

namespace game {
namespace {

// One dog as it stood when the board was read. Position, forward and flags are copies that go
// stale once a frame runs, while entity is a handle that can still be asked about the dog
// afterwards.
struct SeenDog {
    kel::Entity entity;
    glm::vec3 position;
    glm::vec3 forward;
    bool moving;
    bool reserved;  // kept for a tutorial: ordinary taps pass it by
};

// Where the tutorial hand points, while it is shown: a person taps there.
std::optional<glm::vec2> TutorialHandPoint(kel::World& world) {
    // Stays empty when no hand is shown; with several shown, the last one visited wins.
    std::optional<glm::vec2> point;
    kel::Q(world).For<kel::TutorialHandComp>([&](kel::TutorialHandComp& hand) {
        const engine::ImageComponent* image = hand.fingerImage.Get();
        const engine::RectTransform* rect = hand.rectTransform.Get();
        if (image != nullptr && rect != nullptr && image->GetGameObject().ActiveInHierarchy())
            point = glm::vec2(rect->GetPosition());
    });
    return point;
}

// How far to the side another dog may sit and still be in the way: half a dog's width plus half its length
// (the other may stand across the line), and a little room.
constexpr float kLaneHalfWidth = 0.7f;

// Lists the entities that have both MoveComp and a transform that still resolves. The order is
// that of the query, and PlayLevel takes the first suitable dog in it.
std::vector<SeenDog> ReadBoard(kel::World& world) {
    std::vector<SeenDog> dogs;
    kel::Q(world).Include<MoveComp>().For<kel::TransformComp>([&](kel::Entity e, kel::TransformComp& t) {
        engine::Transform* transform = t.transform.Get();
        if (transform == nullptr) return;
        // Setting off, running and jumping back all count as moving, so PlayLevel waits for each
        // of them.
        const bool moving = e.HasComponent<DogMoveComp>() || e.HasComponent<JumpBackComp>() ||
                            e.HasComponent<StartMoveComp>();
        dogs.push_back(
            {e, transform->GetPosition(), transform->Forward(), moving, e.HasComponent<DogTapComp>()});
    });
    return dogs;
}

bool WayIsClear(const SeenDog& dog, const std::vector<SeenDog>& all) {
    const glm::vec3 f = glm::normalize(glm::vec3(dog.forward.x, 0.0f, dog.forward.z));
    for (const SeenDog& other : all) {
        if (other.entity == dog.entity) continue;
        const glm::vec3 rel = other.position - dog.position;
        const float along = glm::dot(rel, f);
        // Dogs behind or exactly level with this one cannot be in its way.
        if (along <= 0.0f) continue;
        const glm::vec3 side = rel - along * f;
        if (std::sqrt(side.x * side.x + side.z * side.z) < kLaneHalfWidth) return false;
    }
    return true;
}

// Aims at the body object rather than the entity's own transform. Empty without a main camera, a
// MoveComp or a body, in which case the caller runs a frame and tries again.
std::optional<glm::vec2> BodyScreenPoint(kel::Entity dog) {
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    if (camera == nullptr || !dog.HasComponent<MoveComp>()) return std::nullopt;
    engine::GameObject* body = dog.GetComponent<MoveComp>().body.Get();
    if (body == nullptr) return std::nullopt;
    const glm::vec3 p = camera->WorldToScreenPoint(body->GetTransform().GetPosition());
    return glm::vec2(p.x, p.y);
}

}  // namespace

Autoplay::Autoplay(GameHost& host, Options options) : host_(host), options_(options) {}

// Returns the number of levels that ended neither complete nor through a quit, so 0 means that
// none got stuck, not that all were played.
int Autoplay::Run(std::ostream& out) {
    int stuck = 0;
    int complete = 0;
    float total = 0.0f;
    int taps = 0, bounces = 0, stars = 0;
    std::array<int, 4> starsByRating{};
    const int first = std::max(options_.firstLevel, 1);
    // Cuts the run at the last level: if that were 50, starting at 48 with 10 asked for gives
    // min(10, 3) = 3. The sum is done in 64 bits so that it cannot overflow.
    const int levels = static_cast<int>(
        std::min<std::int64_t>(options_.levels, std::int64_t{CustomSceneManager::kLastLevelNo} - first + 1));
    StartServices();
    SceneFlow::LoadLevel(first);
    for (int i = 0; i < levels; ++i) {
        const int levelNo = first + i;
        LevelResult r = PlayLevel(levelNo);
        // A quit marks just an unfinished level as stopped; a level completed before the quit
        // keeps its result.
        r.stopped = !r.complete && host_.QuitRequested();
        results_.push_back(r);
        const char* outcome = r.complete ? "complete" : (r.stopped ? "stopped" : "STUCK");
        out << fmt::format("level {:3}  taps {:3}  bounces {:3}  stars {}  {:7.2f} s  {}\n", r.levelNo,
                           r.taps, r.bounces, r.stars, r.seconds, outcome);
        out.flush();
        total += r.seconds;
        taps += r.taps;
        bounces += r.bounces;
        stars += r.stars;
        // Indexed by stars, 0 to 3. The clamp keeps the index inside the array, and unfinished
        // levels are left out.
        if (r.complete) ++starsByRating[static_cast<std::size_t>(std::clamp(r.stars, 0, 3))];
        if (r.complete) ++complete;
        if (!r.complete && !r.stopped) ++stuck;
        // Leaves before another level is loaded when this was the last or a quit is pending.
        if (i + 1 == levels || host_.QuitRequested()) break;
        // The button is tried for completed levels alone. If it is missing or leads nowhere, the
        // next level is loaded directly, so one failure does not end the run.
        if (!r.complete || !ClickContinue()) SceneFlow::LoadLevel(levelNo + 1);
    }
    // A quit that cut the run short is named, so that the count is not read as levels failed.
    const bool cut = host_.QuitRequested() && !results_.empty() &&
                     (static_cast<int>(results_.size()) < levels || results_.back().stopped);
    // Names the last level that has a result. A quit that comes after the final level was
    // completed adds nothing here.
    const std::string stop = cut ? fmt::format(", stopped at level {}", results_.back().levelNo) : "";
    out << fmt::format("autoplay: {} of {} levels complete, {} taps, {} bounces, {:.2f} s of game time{}\n",
                       complete, levels, taps, bounces, total, stop);
    out << fmt::format("autoplay: {} of {} stars; levels with 3 stars {}, 2 stars {}, 1 star {}\n", stars,
                       StarRating::kMaxStars * levels, starsByRating[3], starsByRating[2], starsByRating[1]);
    return stuck;
}

// Plays one level until it completes, fails, runs out of time, is replaced by another scene or the
// host quits. Only the first can set complete; the caller tells the others apart by asking the
// host about a quit.
Autoplay::LevelResult Autoplay::PlayLevel(int levelNo) {
    LevelResult r;
    r.levelNo = levelNo;
    // The load takes effect between frames; the controller starts in the first frame of the new scene.
    host_.RunUntil([&] { return host_.Controller() != nullptr && host_.Controller()->world != nullptr; }, 10);
    LevelController* controller = host_.Controller();
    // No controller came up: the untouched result is not complete, so Run counts the level as
    // stuck unless a quit was requested.
    if (controller == nullptr) return r;
    const float start = engine::Time::GameTime();
    auto elapsed = [&] { return engine::Time::GameTime() - start; };
    host_.RunFrame();
    bool bounced = false;
    // The branches below that merely wait run a frame before they continue. Without it game time
    // would stand still and this loop would not end.
    while (elapsed() < options_.levelTimeLimit && !host_.QuitRequested()) {
        LevelController* c = host_.Controller();
        // A different controller means the scene was replaced, so this level's world must not be
        // used any more.
        if (c == nullptr || c != controller) break;
        kel::World& world = *c->world;
        if (c->State().state == GameState::LevelComplete) {
            const bool shown = host_.RunUntil(
                [&] {
                    bool found = false;
                    kel::Q(world).For<ContinueButtonComp>([&](ContinueButtonComp&) { found = true; });
                    return found;
                },
                600);
            // A quit while the screen comes up cuts the wait, not the level: its board was cleared.
            r.complete = shown || host_.QuitRequested();
            if (const LevelScore* score = world.GetInjection<LevelScore>(); score != nullptr && r.complete)
                r.stars = StarRating::ForBumps(score->bumps);
            break;
        }
        if (c->State().state == GameState::LevelFailed) break;
        const std::vector<SeenDog> dogs = ReadBoard(world);
        bool anyMoving = false;
        for (const SeenDog& d : dogs) anyMoving = anyMoving || d.moving;
        // Taps wait until the whole board is at rest, since WayIsClear judges from positions that
        // would be out of date a frame later.
        if (anyMoving) {
            host_.RunFrame();
            continue;
        }
        // Checked before the reserved dogs, because tapping where the hand points is what lets
        // them go.
        if (const std::optional<glm::vec2> hand = TutorialHandPoint(world)) {
            // The tutorial shows where to tap; the reserved dogs wait for it.
            host_.Tap(*hand);
            ++r.taps;
            // The wait below ends as soon as nothing moves, which may still be true right after
            // the tap. These frames give the dog time to set off.
            host_.RunFrames(2);
            host_.RunUntil(
                [&] {
                    for (const SeenDog& d : ReadBoard(world)) {
                        // Noted before the return below, because a dog jumping back also counts as
                        // moving.
                        if (d.entity.HasComponent<JumpBackComp>()) bounced = true;
                        if (d.moving) return false;
                    }
                    return true;
                },
                static_cast<int>(options_.levelTimeLimit * 60.0f));
            if (bounced) ++r.bounces;
            bounced = false;
            continue;
        }
        // While dogs are reserved the tutorial is not over: wait for its hand, as a person would.
        if (std::any_of(dogs.begin(), dogs.end(), [](const SeenDog& d) { return d.reserved; })) {
            host_.RunFrame();
            continue;
        }
        // Takes the first dog with a clear way, not the best one. If none is clear the first dog
        // on the board is tapped, which may cost a bounce.
        const SeenDog* pick = nullptr;
        for (const SeenDog& d : dogs)
            if (WayIsClear(d, dogs)) {
                pick = &d;
                break;
            }
        if (pick == nullptr && !dogs.empty()) pick = &dogs.front();  // nothing clear: try one anyway
        if (pick == nullptr) {
            host_.RunFrame();
            continue;
        }
        const kel::Entity target = pick->entity;
        const std::optional<glm::vec2> point = BodyScreenPoint(target);
        if (!point) {
            host_.RunFrame();
            continue;
        }
        host_.Tap(*point);
        ++r.taps;
        bounced = false;
        host_.RunUntil(
            [&] {
                // Asked first, so that no components are read from a dog that has left the board.
                // Being gone also ends the wait.
                if (!target.IsAlive()) return true;
                if (target.HasComponent<JumpBackComp>()) bounced = true;
                // Jumping back is not waited for here; the check for moving dogs at the top of the
                // next pass does that.
                return !target.HasComponent<DogMoveComp>() && !target.HasComponent<StartMoveComp>();
            },
            static_cast<int>(options_.levelTimeLimit * 60.0f));
        // A flag rather than a count, so one tap adds at most one bounce however many polls saw
        // the jump.
        if (bounced) ++r.bounces;
        bounced = false;
    }
    // Game time, including the wait for the continue screen.
    r.seconds = elapsed();
    return r;
}

// Returns true once the tap has led to a different controller. On false, Run loads the next level
// itself.
bool Autoplay::ClickContinue() {
    LevelController* c = host_.Controller();
    if (c == nullptr) return false;
    std::optional<glm::vec2> point;
    const auto findButton = [&] {
        kel::Q(*c->world).For<ContinueButtonComp>([&](ContinueButtonComp& b) {
            kel::ButtonMono* mono = b.buttonMono.Get();
            if (mono == nullptr) return;
            auto* rect = dynamic_cast<engine::RectTransform*>(&mono->GetTransform());
            if (rect == nullptr) return;
            // A rectangle without width or height is not laid out yet, so the search goes on. One
            // at 200,100 of size 140 by 60 is tapped at 270,130.
            const engine::UIRect s = rect->ScreenRect();
            if (s.width > 0.0f && s.height > 0.0f)
                point = glm::vec2(s.x + s.width * 0.5f, s.y + s.height * 0.5f);
        });
        return point.has_value();
    };
    // A screen cloned this frame is laid out by the next frame's widget pass.
    if (!host_.RunUntil(findButton, 60)) return false;
    host_.Tap(*point);
    // The continue handler loads the next level between frames.
    return host_.RunUntil([&] { return host_.Controller() != c; }, 5);
}

// Takes the scenes from the content's level list, in file order, and falls back to the project's
// scenes when that gives none.
std::vector<std::string> ShippedLevelScenes(const std::string& contentRoot) {
    std::vector<std::string> scenes;
    const std::string listFile = contentRoot + "/levels/levels.json";
    std::string error;  // a missing or broken list falls back to the project's scenes
    if (const std::optional<nlohmann::json> j = kel::json_file::Read(listFile, listFile, error)) {
        try {
            // The file may be a bare array or an object with a levels array; an object without one
            // counts as empty. Entries are either scene strings or objects with a scene key, and
            // others are skipped.
            const nlohmann::json& list = j->is_array() ? *j : j->value("levels", nlohmann::json::array());
            for (const auto& e : list) {
                if (e.is_string())
                    scenes.push_back(e.get<std::string>());
                else if (e.is_object() && e.contains("scene"))
                    scenes.push_back(e["scene"].get<std::string>());
            }
        } catch (const std::exception&) {
            // An entry of the wrong type throws midway. Dropping what was read so far makes the
            // fallback replace the whole list instead of leaving half of it.
            scenes.clear();
        }
    }
    if (scenes.empty()) {
        // Leaves out scenes with boot anywhere in the name, matched in lower case, as they are not
        // levels.
        for (const std::string& s : engine::ProjectSettings::Instance().Scenes())
            if (s.find("boot") == std::string::npos) scenes.push_back(s);
    }
    return scenes;
}

}  // namespace game
