/*
 * Connects the save store to the engine at start-up. Run registers the components, copies the
 * application's settings into SaveEnvironment, resets SaveUtils and then creates the object that
 * carries the auto-save component. The code also holds the prefab lookup by identifier.
 */
#include "save/SaveStartup.h"

#include <stdexcept>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "save/AutoSaveMono.h"
#include "save/PrefabIdMono.h"
#include "save/PrefabLookUpMono.h"
#include "save/SaveEnvironment.h"

namespace kel {
namespace {

// Info leaves the switch and shares the final return, which also covers a value outside the
// enumeration. Without a default label, compilers can warn when a new level is not handled.
engine::LogLevel ToEngine(SaveLogLevel level) {
    switch (level) {
        case SaveLogLevel::Error:
            return engine::LogLevel::Error;
        case SaveLogLevel::Warning:
            return engine::LogLevel::Warning;
        case SaveLogLevel::Info:
            break;
    }
    return engine::LogLevel::Info;
}

// Shared by all calls of Instantiate; an empty Ref means that no auto-save object has been
// recorded.
engine::Ref<engine::GameObject>& AutoSaveObject() {
    static engine::Ref<engine::GameObject> object;
    return object;
}

}  // namespace

// The folder, version and mode are copied at this moment, so later changes in the application are
// not seen. The log function captures nothing and can outlive this call.
SaveEnvironment SaveStartup::EnvironmentOfApplication() {
    SaveEnvironment environment;
    environment.dataFolder = engine::Application::PersistentDataPath();
    environment.applicationVersion = engine::Application::Version();
    environment.developmentMode = engine::Application::IsDevelopmentMode();
    environment.log = [](SaveLogLevel level, std::string_view message) {
        engine::Log::Write(ToEngine(level), message);
    };
    return environment;
}

void SaveStartup::Run(engine::Engine& /*running*/) {
    RegisterSaveComponents();
    // Comes before the SaveUtils calls, so save code reached from them finds a data folder;
    // SaveEnvironment::Instance throws without one.
    SaveEnvironment::Set(EnvironmentOfApplication());
    SaveUtils::Reset();
    SaveUtils::Instantiate();
}

void SaveUtils::Instantiate() {
    // Once per run: a second listener would write every ring twice per event.
    if (AutoSaveObject()) return;
    engine::GameObject& object = engine::GameObject::Create(AutoSaveMono::kObjectName);
    // Keeps the object across scene changes, so auto-saving does not end with the scene that was
    // loaded first.
    engine::DontDestroyOnLoad(object);
    object.AddComponent<AutoSaveMono>();
    AutoSaveObject() = object;
}

engine::GameObject* PrefabLookUpMono::GetPrefab(const std::string& prefabId) const {
    // Two kinds of null meet here: a null pointer from Find means an unknown id and throws, while
    // a known id whose template is gone returns null, which the caller must check.
    const engine::Ref<engine::GameObject>* prefab = prefabDictionary.Find(prefabId);
    if (prefab == nullptr)
        throw std::out_of_range("PrefabLookUpMono::GetPrefab: expected a known prefab id, got '" + prefabId +
                                "'");
    return prefab->Get();
}

void RegisterSaveComponents() {
    engine::RegisterComponent<SaveUtils::AutoSaveMono>("AutoSaveMono");
    engine::RegisterComponent<PrefabIdMono>("PrefabIdMono").Field("id", &PrefabIdMono::id);
    // This field is loaded, written and cloned through the FieldTraits specialization declared
    // beside PrefabLookUpMono.
    engine::RegisterComponent<PrefabLookUpMono>("PrefabLookUpMono")
        .Field("prefabDictionary", &PrefabLookUpMono::prefabDictionary);
}

}  // namespace kel
