#include "input/FingerManagerMono.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "input/EngineFingerSource.h"
#include "input/FingerInput.h"

namespace kel {

FingerManagerMono::FingerManagerMono() : state(FingerInput::State()) {}

void FingerManagerMono::InitRuntime() {
    if (instance) return;
    if (FingerInput::Source() == nullptr) FingerInput::SetSource(&EngineFingerSource::Main());
    engine::GameObject& object = engine::GameObject::Create("[Kelto] FingerManagerMono");
    engine::DontDestroyOnLoad(object);
    instance = engine::Ref<FingerManagerMono>(object.AddComponent<FingerManagerMono>());
}

void FingerManagerMono::Update() {
    FingerInput::Update();
}

void RegisterInputKitComponents() {
    engine::RegisterComponent<FingerManagerMono>("FingerManagerMono");
}

}  // namespace kel
