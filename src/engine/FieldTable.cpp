/*
 * Reads, writes and clones the fields of an object whose type is known only through its table of
 * field descriptions. Loading walks the keys of a JSON object, looks each one up by name and hands
 * the value to that field, which may come back here to turn a reference into an object or
 * component. Writing and cloning walk the table instead and pass over aliases. A refused value
 * leaves through LoadContext::Fail, which throws, so the code after a failed check relies on the
 * check having held.
 */
#include "engine/FieldTable.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

void LoadContext::Fail(const JsonPath& path, std::string expected) const {
    throw LoadError(File(), path.ToPointer(), std::move(expected));
}

const FieldInfo* FieldTableBase::Find(std::string_view name) const noexcept {
    for (const auto& f : fields_)
        if (f->Name() == name) return f.get();
    return nullptr;
}

std::string FieldTableBase::FieldList() const {
    std::string out;
    for (const auto& f : fields_) {
        if (!out.empty()) out += ", ";
        out += f->Name();
    }
    return out.empty() ? "no fields" : out;
}

// A repeated name takes over the slot of the earlier entry, so the field order stays as it was.
// The replaced FieldInfo is destroyed, and pointers to it from Find dangle.
void FieldTableBase::Put(std::unique_ptr<FieldInfo> field) {
    for (auto& f : fields_)
        if (f->Name() == field->Name()) {
            f = std::move(field);
            return;
        }
    fields_.push_back(std::move(field));
}

// Fields are set in the order of the object's keys, which Json keeps sorted, not in table order. A
// failure part way leaves the earlier keys applied to owner; the record reader in FieldTraits
// passes a copy for that reason.
void FieldTableBase::FromJsonObject(void* owner, const Json& object, const JsonPath& path, LoadContext& ctx,
                                    std::string_view ownerName, const char* const* skipKeys) const {
    if (!object.is_object()) ctx.Fail(path, "an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        // skipKeys ends with a null pointer; a null skipKeys skips nothing.
        for (const char* const* k = skipKeys; k && *k; ++k)
            if (key == *k) skip = true;
        if (skip) continue;
        const FieldInfo* f = Find(key);
        const JsonPath child = path.Child(key);
        if (!f) ctx.Fail(child, "a field of " + std::string(ownerName) + " (" + FieldList() + ")");
        f->FromJson(owner, it.value(), child, ctx);
    }
}

Json FieldTableBase::ToJsonObject(const void* owner) const {
    Json out = Json::object();
    for (const auto& f : fields_)
        if (!(f->Flags() & kFieldAlias)) out[f->Name()] = f->ToJson(owner);
    return out;
}

// An alias shows a value that another entry already copies, so copying it too would set the same
// state twice.
void FieldTableBase::CopyAll(void* dst, const void* src, const CloneContext& ctx) const {
    for (const auto& f : fields_)
        if (!(f->Flags() & kFieldAlias)) f->Copy(dst, src, ctx);
}

namespace detail {

std::string_view JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        // Both integer kinds share one name, while 3.0 is stored as a float: an int field given
        // 3.0 reports "an integer, got a number".
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

GameObject* ResolveRefTarget(const Json& j, const JsonPath& p, LoadContext& ctx) {
    if (!j.is_object() || (!j.contains("ref") && !j.contains("asset")))
        ctx.Fail(p, R"(null, {"ref": id} or {"asset": "path"})");
    // Refusing other keys makes a misspelt "component" an error at that key instead of a reference
    // to the wrong target.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && it.key() != "asset" && it.key() != "component" && it.key() != "path")
            ctx.Fail(p.Child(it.key()), "one of the reference keys ref, asset, component, path");
    return ctx.ResolveObject(j, p);
}

// The caller casts the result to its own type with static_cast, so each component or transform
// returned must first pass accepts.
Object* PickRefTarget(GameObject* go, const Json& j, const JsonPath& p, LoadContext& ctx,
                      bool (*accepts)(Object*), const std::type_info& wanted, bool wantsGameObject,
                      bool wantsTransform) {
    if (auto it = j.find("path"); it != j.end()) {
        if (!it->is_string()) ctx.Fail(p.Child("path"), "a '/'-separated path of child names");
        Transform* t = go->GetTransform().Find(it->get<std::string>());
        if (!t) ctx.Fail(p.Child("path"), "the path of a child of '" + go->GetName() + "'");
        // From here on the child replaces the resolved object, so "component" is looked up on the
        // child: {"ref": 4, "path": "a/b", "component": "X"} picks the X of b.
        go = &t->GetGameObject();
    }
    if (wantsGameObject) {
        if (j.contains("component"))
            ctx.Fail(p.Child("component"), "no component for a reference to an object");
        return go;
    }
    if (wantsTransform && !j.contains("component")) {
        if (!accepts(&go->GetTransform())) ctx.Fail(p, "an object whose transform has the referenced type");
        return &go->GetTransform();
    }
    if (auto it = j.find("component"); it != j.end()) {
        if (!it->is_string()) ctx.Fail(p.Child("component"), "a component type name");
        const ComponentType* type = ComponentRegistry::Instance().Find(it->get<std::string>());
        if (!type) ctx.Fail(p.Child("component"), "a registered component type name");
        Component* c = go->GetComponent(*type);
        if (!c)
            ctx.Fail(p, "an object with a " + type->Name() + " component ('" + go->GetName() + "' has none)");
        if (!accepts(c)) ctx.Fail(p.Child("component"), "a component of the field's type");
        return c;
    }
    // With no component named, the first one in component order that fits the field's type wins.
    for (std::size_t i = 0; i < go->ComponentCount(); ++i)
        if (accepts(&go->GetComponentAt(i))) return &go->GetComponentAt(i);
    ctx.Fail(p,
             "an object with a " + DemangledName(wanted) + " component ('" + go->GetName() + "' has none)");
}

Json RefToJson(const Object* o) {
    // Becomes JSON null, which the handle reader takes as the empty handle.
    if (!o) return nullptr;
    return Json{{"instanceId", o->GetInstanceID()}};
}

}  // namespace detail
}  // namespace engine
