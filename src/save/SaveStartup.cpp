#include "save/SaveStartup.h"

#include <cstdlib>
#include <stdexcept>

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

namespace fs = std::filesystem;

// The engine's documented default: $XDG_DATA_HOME/pawpath, else ~/.local/share/pawpath.
fs::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return fs::path(xdg) / "pawpath";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".local" / "share" / "pawpath";
    return fs::current_path() / "pawpath-data";
}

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

engine::Ref<engine::GameObject>& AutoSaveObject() {
    static engine::Ref<engine::GameObject> object;
    return object;
}

}  // namespace

SaveEnvironment SaveStartup::EnvironmentOf(const engine::Engine& engine) {
    SaveEnvironment environment;
    environment.dataFolder = engine.Config().dataDir.empty() ? DefaultDataFolder() : engine.Config().dataDir;
    environment.applicationVersion = engine.Config().version;
    environment.developmentMode = engine.Config().developmentMode;
    environment.log = [](SaveLogLevel level, std::string_view message) {
        engine::Log::Write(ToEngine(level), message);
    };
    return environment;
}

void SaveStartup::Run(engine::Engine& engine) {
    RegisterSaveComponents();
    SaveEnvironment::Set(EnvironmentOf(engine));
    SaveUtils::Reset();
    SaveUtils::Instantiate();
}

void SaveUtils::Instantiate() {
    // Once per run: a second listener would write every ring twice per event.
    if (AutoSaveObject()) return;
    engine::GameObject& object = engine::GameObject::Create(AutoSaveMono::kObjectName);
    engine::DontDestroyOnLoad(object);
    object.AddComponent<AutoSaveMono>();
    AutoSaveObject() = object;
}

engine::GameObject* PrefabLookUpMono::GetPrefab(const std::string& prefabId) const {
    const engine::Ref<engine::GameObject>* prefab = prefabDictionary.Find(prefabId);
    if (prefab == nullptr) throw std::out_of_range("[PrefabLookUpMono] no prefab with id '" + prefabId + "'");
    return prefab->Get();
}

void RegisterSaveComponents() {
    engine::RegisterComponent<SaveUtils::AutoSaveMono>("AutoSaveMono");
    engine::RegisterComponent<PrefabIdMono>("PrefabIdMono").Field("id", &PrefabIdMono::id);
    engine::RegisterComponent<PrefabLookUpMono>("PrefabLookUpMono")
        .Property<PrefabDictionaryLists>(
            "prefabDictionary",
            [](const PrefabLookUpMono& c) {
                PrefabLookUpMono::PrefabDictionary copy = c.prefabDictionary;
                copy.OnBeforeSerialize();
                return PrefabDictionaryLists{copy.keys, copy.values};
            },
            [](PrefabLookUpMono& c, const PrefabDictionaryLists& lists) {
                c.prefabDictionary.keys = lists.keys;
                c.prefabDictionary.values = lists.values;
                c.prefabDictionary.OnAfterDeserialize();
            });
}

}  // namespace kel
