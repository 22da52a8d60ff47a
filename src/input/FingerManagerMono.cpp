/*
 * Creates the persistent object that drives the finger update each frame and registers the kit's
 * components. The records themselves live in FingerInput::State(), which the manager only refers
 * to.
 */
#include "input/FingerManagerMono.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "input/EngineFingerSource.h"
#include "input/FingerInput.h"
#include "input/JoyStickSerialized.h"

namespace kel {

FingerManagerMono::FingerManagerMono() : state(FingerInput::State()) {}

void FingerManagerMono::InitRuntime() {
    if (instance) return;
    // A source installed earlier is kept; the engine's input is just the default.
    if (FingerInput::Source() == nullptr) FingerInput::SetSource(&EngineFingerSource::Instance());
    engine::GameObject& object = engine::GameObject::Create("[Kelto] FingerManagerMono");
    engine::DontDestroyOnLoad(object);
    instance = engine::Ref<FingerManagerMono>(object.AddComponent<FingerManagerMono>());
}

void FingerManagerMono::InitRuntimeAfterNextSceneLoad() {
    static std::uint64_t handler = 0;
    // A repeated call replaces the pending handler, so InitRuntime is not queued twice.
    if (handler != 0) engine::SceneManager::SceneLoaded().Remove(handler);
    handler = engine::SceneManager::SceneLoaded().Add([](engine::Scene&) {
        // The handler removes itself first, which makes it fire for one scene load only.
        engine::SceneManager::SceneLoaded().Remove(handler);
        handler = 0;
        InitRuntime();
    });
}

void FingerManagerMono::Update() {
    FingerInput::Update();
}

void RegisterInputKitComponents() {
    engine::RegisterComponent<FingerManagerMono>("FingerManagerMono");
    RegisterJoyStickSerialized();
}

}  // namespace kel
