#pragma once

// The cheat registry: watched fields and callable methods of registered objects, with their shortcut keys.

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace kel {

// Marks a watched field or a callable method, with its shortcut keys.
struct CheatAttribute {
    std::vector<char> shortCut;
};
// Marks a bool field that a cheat sets to make its owner act at its next update.
struct CheatTriggerAttribute {
    std::vector<char> shortCut;
};

// One registered object and what is marked on it.
struct CheatObject {
    struct Field {
        std::string name;
        std::function<nlohmann::json()> read;
    };
    struct Method {
        std::string methodInfo;
        std::vector<char> shortCut;
        std::vector<std::string> parameterInfos;
        std::vector<nlohmann::json> parameterValues;
        std::function<void(const std::vector<nlohmann::json>&)> invoke;
    };
    struct Trigger {
        std::string fieldInfo;
        std::vector<char> shortCut;
        bool* field = nullptr;
        bool sendTrigger = false;
    };
    const void* trackedObject = nullptr;
    std::string typeName;
    std::vector<Field> trackedFields;
    std::vector<Method> trackedMethods;
    std::vector<Trigger> triggers;
};

// What a type declares to the registry, written once per type in place of run-time reflection: every
// instance field (for full scanning), the fields marked with CheatAttribute, the marked methods and the
// bool trigger fields.
struct CheatTable {
    std::string typeName;
    std::function<void(void* o, bool scanAll, CheatObject& out)> describe;
};

class CheatManager {
public:
    static inline std::vector<CheatObject> scannedObjects;
    // Registration is active only in development mode; the game sets this from the engine at start-up.
    static inline bool enabled = false;

    static void Init() { scannedObjects.clear(); }

    template <class T>
    static void RegisterType(std::string typeName, std::function<void(T&, bool, CheatObject&)> describe) {
        Tables()[std::type_index(typeid(T))] = {
            std::move(typeName), [describe = std::move(describe)](void* o, bool scanAll, CheatObject& out) {
                describe(*static_cast<T*>(o), scanAll, out);
            }};
    }

    // Registers o (its dynamic type's table). Types without a table and objects with nothing marked are
    // not registered; registering an object twice lists it twice.
    template <class T>
    static void Add(T& o, bool scanAll) {
        if constexpr (std::is_polymorphic_v<T>)
            AddErased(std::type_index(typeid(o)), dynamic_cast<void*>(&o), scanAll);
        else
            AddErased(std::type_index(typeid(T)), static_cast<void*>(&o), scanAll);
    }

    // Acts on a shortcut key: sets the triggers and calls the methods bound to it (development mode only).
    // Returns how many cheats it reached.
    static int OnKey(char key);
    // Forgets objects whose owner is going away.
    static void Remove(const void* trackedObject);

private:
    static std::unordered_map<std::type_index, CheatTable>& Tables();
    static void AddErased(std::type_index type, void* o, bool scanAll);
};

}  // namespace kel
