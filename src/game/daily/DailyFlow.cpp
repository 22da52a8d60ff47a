/*
 * Opens the daily board and counts its solve while the normal scene flow is set aside.
 * OpenDailyBoard builds the board, writes its scene, installs DailySceneFlow and loads the scene,
 * where DailyBoardMono labels the HUD and records the completion. The flow installed before is
 * kept in previous_: unlock calls are passed on to it, and LoadLevel puts it back.
 */
#include "game/daily/DailyFlow.h"

#include <vector>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/widgets/WidgetComponents.h"
#include "game/daily/DailyBoard.h"
#include "game/daily/DailyStreak.h"
#include "game/level/LevelController.h"
#include "game/replay/ReplayRecorder.h"
#include "ui/ButtonMono.h"

namespace game {
namespace {

// A single instance that lives until the process ends, so Active can compare addresses and the
// installed pointer stays valid.
DailySceneFlow& Instance() {
    static DailySceneFlow flow;
    return flow;
}

}  // namespace

void DailySceneFlow::Enter() {
    DailySceneFlow& flow = Instance();
    // Without this check a second Enter would store the daily flow as its own previous_, and
    // LastUnlockedLevel would then call itself without end.
    if (Active()) return;
    flow.previous_ = &SceneFlow::Instance();
    SceneFlow::Install(&flow);
}

bool DailySceneFlow::Active() {
    return &SceneFlow::Instance() == &Instance();
}

int DailySceneFlow::LastUnlockedLevel() {
    return previous_ != nullptr ? previous_->LastUnlockedLevel() : 1;
}

void DailySceneFlow::SetLastUnlockedLevel(int value) {
    if (previous_ != nullptr) previous_->SetLastUnlockedLevel(value);
}

void DailySceneFlow::LoadLevel(int levelNo) {
    ISceneFlow* back = previous_;
    // The former flow is put back first, so that it is already the installed one while it loads
    // the level.
    SceneFlow::Install(back);
    if (back != nullptr) back->LoadLevel(levelNo);
}

void DailySceneFlow::ReloadScene() {
    // Loads the written file again without generating a board, so a restart after midnight still
    // plays the same date.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().GetPath());
}

void OpenDailyBoard() {
    try {
        // Building and writing come before Enter, so a failure in either leaves the current flow
        // installed.
        const DailyBoard board = MakeDailyBoard(LocalDate());
        const std::filesystem::path scene = WriteDailyScene(engine::Application::PersistentDataPath(), board);
        DailySceneFlow::Enter();
        ReplayRecorder::NextLevelIsDaily(board.date);
        engine::SceneManager::LoadScene(scene.string());
        engine::Log::Info("[Daily] board of {}: {} dogs, chain depth {}", board.date, board.level.dogs.size(),
                          board.chainDepth);
    } catch (const std::exception& e) {
        engine::Log::Error("[Daily] the daily board could not be opened: {}", e.what());
    }
}

void DailyButtonMono::Start() {
    // Inside the daily board the button would only restart it; the HUD's restart does that.
    if (DailySceneFlow::Active()) GetGameObject().SetActive(false);
}

void DailyButtonMono::Update() {
    kel::ButtonMono* button = GetGameObject().GetComponent<kel::ButtonMono>();
    if (button == nullptr || !button->clicked) return;
    button->clicked = false;
    OpenDailyBoard();
}

void DailyBoardMono::Update() {
    if (!labelled_) {
        labelled_ = true;
        std::vector<engine::TextComponent*> texts;
        engine::FindObjectsOfType<engine::TextComponent>(texts);
        const int streak = DailyStreak::Load().Current(date);
        for (engine::TextComponent* t : texts)
            if (t->GetGameObject().GetName() == "LevelText")
                t->text = streak > 0 ? "Daily, day " + std::to_string(streak) : std::string("Daily");
    }
    LevelController* level = LevelController::TryInstance();
    // The controller or its world may not be there yet; the check is then repeated next frame.
    if (counted_ || level == nullptr || level->world == nullptr) return;
    if (level->State().state != GameState::LevelComplete) return;
    // The state can stay LevelComplete for many frames, so the flag limits this object to one
    // record. After a restart a new object may record again, and RecordDailySolve ignores the
    // repeated date.
    counted_ = true;
    RecordDailySolve(date);
}

void RegisterDailyTypes() {
    engine::RegisterComponent<DailyButtonMono>("DailyButtonMono");
    engine::RegisterComponent<DailyBoardMono>("DailyBoardMono").Field("date", &DailyBoardMono::date);
}

}  // namespace game
