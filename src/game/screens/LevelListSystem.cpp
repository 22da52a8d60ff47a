/*
 * Opens the level list popup on a HUD click and fills it with one row per level. Update creates
 * the popup from its template, then gives each new list its row count, start row and the delegates
 * that create and destroy rows. The scroll view's item index serves directly as the level number,
 * so both count from 1. A tap on a row goes through OpenLevel, which checks the lock again before
 * loading.
 */
#include "game/screens/LevelListSystem.h"

#include <algorithm>
#include <string>

#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/level/SceneFlow.h"
#include "game/score/StarRating.h"
#include "game/screens/LevelListComponents.h"
#include "game/screens/UiSounds.h"

namespace game {
namespace {

engine::GameObject* Child(engine::GameObject& root, const std::string& path) {
    engine::Transform* t = root.GetTransform().Find(path);
    return t != nullptr ? &t->GetGameObject() : nullptr;
}

void SetText(engine::GameObject* go, const std::string& text, const glm::vec4* color = nullptr) {
    if (go == nullptr) return;
    if (auto* t = go->GetComponent<engine::TextComponent>()) {
        t->text = text;
        if (color != nullptr) t->color = *color;
    }
}

}  // namespace

int LevelListSystem::RowCount(int lastUnlocked) {
    // With 12 unlocked the list has 17 rows; with 0 it still counts one open level and has 6.
    return std::max(1, lastUnlocked) + kLockedRowsShown;
}

bool LevelListSystem::OpenLevel(int levelNo) {
    // Asks for the current unlocked level, not the value the row was drawn with.
    if (levelNo < 1 || levelNo > SceneFlow::LastUnlockedLevel()) {
        engine::Log::Info("[LevelList] level {} is locked", levelNo);
        return false;
    }
    SceneFlow::LoadLevel(levelNo);
    return true;
}

void LevelListSystem::FillRow(engine::GameObject& row, int levelNo, int lastUnlocked) {
    const bool locked = levelNo > lastUnlocked;
    row.SetName("Level " + std::to_string(levelNo));
    const glm::vec4 grey(0.62f, 0.62f, 0.66f, 1.0f);
    if (auto* image = row.GetComponent<engine::ImageComponent>())
        image->color = locked ? glm::vec4(0.82f, 0.82f, 0.85f, 1.0f) : glm::vec4(1.0f);
    if (engine::GameObject* badge = Child(row, "Badge")) {
        if (auto* image = badge->GetComponent<engine::ImageComponent>())
            image->color = locked ? grey : glm::vec4(0.26f, 0.56f, 0.94f, 1.0f);
        SetText(Child(*badge, "Number"), std::to_string(levelNo));
    }
    // An open row passes no colour, so its label keeps the one from the template.
    SetText(Child(row, "Label"), locked ? "Locked" : "Level " + std::to_string(levelNo),
            locked ? &grey : nullptr);
    SetText(Child(row, "Stars"), locked ? "" : StarRating::Glyphs(StarRating::Best(levelNo)));
    if (auto* button = row.GetComponent<engine::ButtonComponent>()) {
        button->interactable = !locked;
        // The level number is captured by value because the listener runs long after this call has
        // returned.
        button->onClick.AddListener([levelNo] {
            UiSounds::Button();
            OpenLevel(levelNo);
        });
    }
}

void LevelListSystem::Update() {
    bool asked = false;
    engine::GameObject* listTemplate = nullptr;
    Q().For<LevelListButtonComp>([&](LevelListButtonComp& b) {
        if (b.levelsButton.Get() != nullptr && b.levelsButton->clicked) {
            asked = true;
            listTemplate = b.listTemplate.Get();
        }
    });
    bool open = false;
    Q().For<LevelListComp>([&](LevelListComp&) { open = true; });
    // A click while a list is open is ignored, so popups don't stack.
    if (asked && !open) {
        if (listTemplate != nullptr)
            kel::GameObjectEntityCreation::Instantiate(world(), *listTemplate);
        else
            engine::Log::Error(
                "[LevelListSystem] LevelListButtonSerialized.listTemplate: expected a template");
    }
    Q().For<LevelListComp>([&](LevelListComp& l) {
        if (l.setUp) return;
        // Set before the check below, so a popup without a scroll view logs its error once and not
        // on every update.
        l.setUp = true;
        kel::InfiniteScrollViewMono* list = l.list.Get();
        if (list == nullptr) {
            engine::Log::Error(
                "[LevelListSystem] LevelListSerialized.list: expected an InfiniteScrollViewMono");
            return;
        }
        const int lastUnlocked = SceneFlow::LastUnlockedLevel();
        kel::InfiniteScrollViewSettings settings;
        settings.numberOfItems = RowCount(lastUnlocked);
        settings.numberOfLiveItems = std::min(settings.numberOfItems, 14);
        // Open at the level reached, a few rows above it in view.
        settings.firstItemIdx = std::max(1, std::min(lastUnlocked - 3, settings.numberOfItems - 13));
        // The delegate outlives this query, so it holds its own copy of the reference and not l.
        // It looks the template up for each row and returns null if it is gone.
        engine::Ref<engine::GameObject> rowTemplate = l.row;
        settings.createNewItemDelegate = [rowTemplate, lastUnlocked](int idx) -> engine::GameObject* {
            const engine::GameObject* t = rowTemplate.Get();
            if (t == nullptr) return nullptr;
            engine::GameObject& row = engine::Instantiate(*t);
            FillRow(row, idx, lastUnlocked);
            return &row;
        };
        settings.destroyItemDelegate = [](engine::GameObject& go, int) { engine::Destroy(go); };
        list->Setup(std::move(settings));
    });
}

}  // namespace game
