#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldTable.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "save/SerializedDictionary.h"

namespace kel {

// Template objects by identifier, edited in a scene as two parallel lists.
class PrefabLookUpMono : public engine::Component {
public:
    class PrefabDictionary : public SerializedDictionary<std::string, engine::Ref<engine::GameObject>> {};

    PrefabDictionary prefabDictionary;

    // The template stored under prefabId (null when it has been destroyed); std::out_of_range when absent.
    engine::GameObject* GetPrefab(const std::string& prefabId) const;
};

// The edited form of a PrefabDictionary: {"keys": [...], "values": [{"asset": ...}, ...]}.
struct PrefabDictionaryLists {
    std::vector<std::string> keys;
    std::vector<engine::Ref<engine::GameObject>> values;
};

inline void Describe(engine::FieldTable<PrefabDictionaryLists>& table) {
    table.Add("keys", &PrefabDictionaryLists::keys);
    table.Add("values", &PrefabDictionaryLists::values);
}

}  // namespace kel
