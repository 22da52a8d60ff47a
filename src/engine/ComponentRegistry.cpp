/*
 * Keeps the list of component types and uses each type's stored factory and field table to create
 * components and to read or write single fields by name. Add makes only the bare entry;
 * RegisterComponent fills in its fields, order, callbacks and factory when created comes back
 * true. Look-ups work by scene-file name or by C++ type, and both lead to the same ComponentType.
 */
#include "engine/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

std::unique_ptr<Component> ComponentType::Create() const {
    // create_ stays null for abstract types and for those without a default constructor.
    if (!create_)
        throw std::invalid_argument("ComponentType::Create: expected a type that can be created, got '" +
                                    name_ + "'");
    std::unique_ptr<Component> c(create_());
    // Set after the constructor has run, so a component's constructor cannot use GetType yet.
    c->type_ = this;
    return c;
}

namespace {
// Values typed in by a tool: no file, no objects to refer to.
class ToolContext final : public LoadContext {
public:
    // The label stands where a loader would give a file name; SetField passes the component type's
    // name.
    explicit ToolContext(std::string label) : label_(std::move(label)) {}
    const std::string& File() const override { return label_; }
    GameObject* ResolveObject(const Json&, const JsonPath& path) override {
        Fail(path, "a value without object references (references cannot be set from a tool)");
    }

private:
    std::string label_;
};
}  // namespace

Json ComponentType::GetField(const Component& c, std::string_view field) const {
    const FieldInfo* f = fields_->Find(field);
    if (!f)
        throw std::out_of_range("ComponentType::GetField: expected a field of '" + name_ + "', got '" +
                                std::string(field) + "'");
    return f->ToJson(FieldOwner(c));
}

void ComponentType::SetField(Component& c, std::string_view field, const Json& value) const {
    const FieldInfo* f = fields_->Find(field);
    if (!f)
        throw std::out_of_range("ComponentType::SetField: expected a field of '" + name_ + "', got '" +
                                std::string(field) + "'");
    ToolContext ctx(name_);
    const JsonPath root;
    f->FromJson(FieldOwner(c), value, root.Child(f->Name()), ctx);
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on first use, so registration works even during static initialization.
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type, bool& created) {
    created = false;
    if (name.empty())
        throw std::invalid_argument("ComponentRegistry::Add: expected a type name, got an empty one");
    // The type is checked before the name, so registering the same pair again returns the existing
    // entry with created false, and RegisterComponent leaves its fields and factory alone.
    if (auto it = byType_.find(type); it != byType_.end()) {
        if (it->second->name_ != name)
            throw std::invalid_argument("ComponentRegistry::Add: expected the type's name '" +
                                        it->second->name_ + "' again, got '" + name + "'");
        return *it->second;
    }
    if (byName_.count(name) != 0)
        throw std::invalid_argument("ComponentRegistry::Add: expected a name no other type has, got '" +
                                    name + "'");
    // The constructor is private, out of reach of make_unique. Each entry has its own allocation,
    // so the pointers held by the maps, typeSlot and the components stay valid while types_ grows.
    types_.push_back(std::unique_ptr<ComponentType>(new ComponentType(name, type)));
    ComponentType* t = types_.back().get();
    byName_.emplace(std::move(name), t);
    byType_.emplace(type, t);
    ordered_.push_back(t);
    created = true;
    return *t;
}

namespace detail {
std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // The result is a malloc buffer that the caller must free. When demangling fails, the raw type
    // name is used.
    char* name = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : info.name();
    std::free(name);
    return out;
}
}  // namespace detail

}  // namespace engine
