#pragma once

// PrefabLookUpMono: template objects by identifier.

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

}  // namespace kel

namespace engine {

// The edited form: {"keys": ["dog", ...], "values": [{"asset": "templates/dog.json"}, ...]}. Unknown members,
// a duplicate key or fewer values than keys are load errors at their place in the file.
template <>
struct FieldTraits<kel::PrefabLookUpMono::PrefabDictionary> {
    using Dictionary = kel::PrefabLookUpMono::PrefabDictionary;
    static constexpr const char* kName = "dictionary";

    static void FromJson(Dictionary& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail(p, "an object with \"keys\" and \"values\"");
        for (const auto& [member, value] : j.items()) {
            (void)value;
            if (member != "keys" && member != "values")
                ctx.Fail(p.Child(member), "only \"keys\" and \"values\"");
        }
        if (auto it = j.find("keys"); it != j.end())
            FieldTraits<std::vector<std::string>>::FromJson(v.keys, *it, p.Child("keys"), ctx);
        if (auto it = j.find("values"); it != j.end())
            FieldTraits<std::vector<Ref<GameObject>>>::FromJson(v.values, *it, p.Child("values"), ctx);
        try {
            v.OnAfterDeserialize();
        } catch (const std::exception& e) {
            ctx.Fail(p, std::string("unique keys, each with a value (") + e.what() + ")");
        }
    }

    static Json ToJson(const Dictionary& v) {
        Dictionary copy = v;
        copy.OnBeforeSerialize();
        return Json{{"keys", FieldTraits<std::vector<std::string>>::ToJson(copy.keys)},
                    {"values", FieldTraits<std::vector<Ref<GameObject>>>::ToJson(copy.values)}};
    }

    static void Copy(Dictionary& d, const Dictionary& s, const CloneContext& ctx) {
        Dictionary source = s;
        source.OnBeforeSerialize();
        d.keys = source.keys;
        FieldTraits<std::vector<Ref<GameObject>>>::Copy(d.values, source.values, ctx);
        d.OnAfterDeserialize();
    }
};

}  // namespace engine
