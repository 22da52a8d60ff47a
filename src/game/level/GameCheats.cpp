/*
 * Tells the cheat manager how to describe three types and feeds it key presses. Each registered
 * callback receives a live object and fills a CheatObject with fields to show, flags to trigger
 * and methods to call. Those entries hold references or pointers into the object, so it must be
 * taken out of the manager before it dies, as LevelController::OnDestroy does. scanAll gates the
 * tracked fields, while triggers and methods are added either way.
 */
#include "game/level/GameCheats.h"

#include "devtools/CheatManager.h"
#include "ecs/World.h"
#include "engine/input/Input.h"
#include "game/dogs/DogComponents.h"
#include "game/level/LevelController.h"
#include "game/level/LevelEndDetectionSystem.h"

namespace game {

void RegisterGameCheats() {
    // A function-local static runs its initialiser once per process, so each level's Start can
    // call this without registering the types twice.
    static const bool registered = [] {
        using kel::CheatObject;
        kel::CheatManager::RegisterType<LevelEndDetectionSystem>(
            "LevelEndDetectionSystem", [](LevelEndDetectionSystem& s, bool scanAll, CheatObject& out) {
                if (scanAll) {
                    // A tracked field is a getter, so it gives the flag's value at the time of the
                    // call and not at registration.
                    out.trackedFields.push_back(
                        {"triggerLevelComplete", [&s] { return nlohmann::json(s.triggerLevelComplete); }});
                    out.trackedFields.push_back(
                        {"triggerLevelFail", [&s] { return nlohmann::json(s.triggerLevelFail); }});
                }
                // A trigger takes the flag's address instead, so the manager can write to the
                // system directly.
                out.triggers.push_back({"triggerLevelComplete", {'C'}, &s.triggerLevelComplete, false});
                out.triggers.push_back({"triggerLevelFail", {'F'}, &s.triggerLevelFail, false});
                // The check recomputes triggerLevelComplete before reading it, so C also runs a method
                // that clears the board: every dog is destroyed and the level completes in that frame.
                CheatObject::Method clear;
                clear.methodInfo = "CompleteLevel";
                clear.shortCut = {'C'};
                clear.invoke = [&s](const std::vector<nlohmann::json>&) {
                    s.Q().For<MoveComp>([](kel::Entity e, MoveComp&) { e.Destroy(); });
                };
                out.trackedMethods.push_back(std::move(clear));
            });
        kel::CheatManager::RegisterType<LevelController>(
            "LevelController", [](LevelController& c, bool scanAll, CheatObject& out) {
                if (scanAll)
                    out.trackedFields.push_back(
                        {"fixedUpdateCounter", [&c] { return nlohmann::json(c.fixedUpdateCounter); }});
                CheatObject::Method load;
                load.methodInfo = "LoadGameObjectEntities";
                load.shortCut = {'L'};
                load.invoke = [&c](const std::vector<nlohmann::json>&) { c.LoadGameObjectEntities(); };
                out.trackedMethods.push_back(std::move(load));
            });
        kel::CheatManager::RegisterType<LevelState>(
            "LevelState", [](LevelState& s, bool scanAll, CheatObject& out) {
                // This type offers nothing but fields, so without scanAll there is nothing to add;
                // LevelController adds its state with true.
                if (!scanAll) return;
                out.trackedFields.push_back({"paused", [&s] { return nlohmann::json(s.paused); }});
                out.trackedFields.push_back(
                    {"state", [&s] { return nlohmann::json(static_cast<int>(s.state)); }});
                out.trackedFields.push_back(
                    {"nFixedUpdateCall", [&s] { return nlohmann::json(s.nFixedUpdateCall); }});
            });
        return true;
    }();
    (void)registered;
}

void PollCheatKeys(const engine::Input& input) {
    if (!kel::CheatManager::enabled) return;
    // Several keys pressed in the same frame are each passed on, in alphabetical order.
    for (char key = 'a'; key <= 'z'; ++key)
        if (input.GetKeyDown(key)) kel::CheatManager::OnKey(key);
}

}  // namespace game
