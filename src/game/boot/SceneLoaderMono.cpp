/*
 * Runs a scene change as a routine on a temporary object. LoadScene creates the host, Start takes
 * the routine's first step and Update resumes it until it is done. Loading puts up the screen,
 * polls the background load, then lets a timer fill the rest of the bar before both objects are
 * destroyed.
 */
#include "game/boot/SceneLoaderMono.h"

#include "core/GameTime.h"
#include "core/Timer.h"
#include "engine/AssetStore.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace game {

engine::Ref<SceneLoaderMono> SceneLoaderMono::LoadScene(std::string scenePath) {
    engine::GameObject& host = engine::GameObject::Create(std::string(kObjectName));
    auto& loader = host.AddComponent<SceneLoaderMono>();
    loader.sceneName = std::move(scenePath);
    return loader;
}

void SceneLoaderMono::Start() {
    // The first step runs now, later steps once per frame from the next frame on.
    startFrame_ = engine::Time::FrameCount();
    routine_ = kel::Routine(Loading());
    routine_.Update();
}

void SceneLoaderMono::Update() {
    if (routine_.done || engine::Time::FrameCount() == startFrame_) return;
    routine_.Update();
}

void SceneLoaderMono::SetFill(float amount) {
    if (LoadingUIMono* ui = loadingUI_.Get())
        if (engine::ImageComponent* bar = ui->bar.Get()) bar->SetFillAmount(amount);
}

kel::StepSequence SceneLoaderMono::Loading() {
    engine::GameObject& screen = engine::Instantiate(engine::Resources::Load(kLoadingUIResource));
    loadingObject_ = screen;
    loadingUI_ = screen.GetComponent<LoadingUIMono>();
    if (!loadingUI_) engine::Log::Error("[SceneLoaderMono] resources/LoadingUI.json has no LoadingUIMono");
    // Both objects have to outlive the scene being replaced: this one drives the routine, the
    // other shows the bar.
    engine::DontDestroyOnLoad(GetGameObject());
    engine::DontDestroyOnLoad(screen);
    SetFill(0.0f);
    co_yield nullptr;

    load_ = engine::SceneManager::LoadSceneAsync(sceneName);
    while (!load_->IsDone()) {
        // Progress 0.8 gives 0.8 * 0.25 = 0.2 of the bar.
        SetFill(load_->Progress() * kLoadShare);
        co_yield nullptr;
    }
    // A failed load is only logged; the bar still runs to full and the loader still removes
    // itself.
    if (load_->Failed()) engine::Log::Error("[SceneLoaderMono] {}: {}", sceneName, load_->Error());

    kel::Timer timer(kFillSeconds);
    for (;;) {
        timer.Update(kel::GameTime::DeltaTime());
        if (timer.Done()) break;
        // Maps the timer onto the remaining share: half way, 0.5 * 0.75 + 0.25 = 0.625.
        SetFill(timer.NormalizedTime() * (1.0f - kLoadShare) + kLoadShare);
        co_yield nullptr;
    }
    SetFill(1.0f);
    if (engine::GameObject* s = loadingObject_.Get()) engine::Destroy(*s);
    engine::Destroy(GetGameObject());
    co_yield nullptr;
}

}  // namespace game
