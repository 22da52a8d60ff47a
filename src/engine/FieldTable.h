#pragma once

// Field tables: how the fields of a component or record are read from and written to scene files.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/LoadError.h"
#include "engine/Ref.h"

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Transform;

// What a field needs while it is read from a file: the file's name for errors, and the objects and assets
// it may refer to.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual const std::string& File() const = 0;
    // {"ref": id} -> the object with that file-local id; {"asset": path} -> a template's root object.
    virtual GameObject* ResolveObject(const Json& value, const JsonPath& path) = 0;
    [[noreturn]] void Fail(const JsonPath& path, std::string expected) const;
};

// What a field needs while it is copied into a clone: objects inside the copied hierarchy map to their
// copies.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Object* Remap(Object* original) const = 0;
};

enum FieldFlags : std::uint32_t {
    kFieldNone = 0,
    kFieldAlias =
        1,  // another view of a field listed too (euler angles of a rotation): not cloned or written
};

// How one value type is read, written and cloned. Specialised for numbers, text, GLM vectors, handles,
// vectors of those, enums and described structs.
template <class M>
struct FieldTraits;

namespace detail {
GameObject* ResolveRefTarget(const Json& j, const JsonPath& p, LoadContext& ctx);
Object* PickRefTarget(GameObject* go, const Json& j, const JsonPath& p, LoadContext& ctx,
                      bool (*accepts)(Object*), const std::type_info& wanted, bool wantsGameObject,
                      bool wantsTransform);
Json RefToJson(const Object* o);
std::string DemangledName(const std::type_info& info);
std::string_view JsonTypeName(const Json& j);
// Whether a JSON number converts to floating type M: a double beyond a float's range has no float value.
template <class M>
bool FitsIn(const Json& j) {
    if constexpr (sizeof(M) < sizeof(double)) {
        if (j.is_number_float()) {
            const double d = j.get<double>();
            return d >= -static_cast<double>(std::numeric_limits<M>::max()) &&
                   d <= static_cast<double>(std::numeric_limits<M>::max());
        }
    }
    return true;
}
}  // namespace detail

// Type-erased description of one field of an owner type.
class FieldInfo {
public:
    FieldInfo(std::string name, std::string typeName, std::uint32_t flags)
        : name_(std::move(name)), typeName_(std::move(typeName)), flags_(flags) {}
    virtual ~FieldInfo() = default;

    const std::string& Name() const noexcept { return name_; }
    const std::string& TypeName() const noexcept { return typeName_; }
    std::uint32_t Flags() const noexcept { return flags_; }

    virtual void FromJson(void* owner, const Json& value, const JsonPath& path, LoadContext& ctx) const = 0;
    virtual Json ToJson(const void* owner) const = 0;
    virtual void Copy(void* dst, const void* src, const CloneContext& ctx) const = 0;

private:
    std::string name_;
    std::string typeName_;
    std::uint32_t flags_;
};

// The ordered field descriptions of one type. One table serves loading, cloning and tools.
class FieldTableBase {
public:
    const std::vector<std::unique_ptr<FieldInfo>>& Fields() const noexcept { return fields_; }
    const FieldInfo* Find(std::string_view name) const noexcept;
    std::string FieldList() const;

    // Sets the fields named in a JSON object; unknown names are load errors, missing ones keep their value.
    void FromJsonObject(void* owner, const Json& object, const JsonPath& path, LoadContext& ctx,
                        std::string_view ownerName, const char* const* skipKeys = nullptr) const;
    Json ToJsonObject(const void* owner) const;
    void CopyAll(void* dst, const void* src, const CloneContext& ctx) const;

protected:
    void Put(std::unique_ptr<FieldInfo> field);
    std::vector<std::unique_ptr<FieldInfo>> fields_;
};

template <class M>
    requires std::is_same_v<M, bool>
struct FieldTraits<M> {
    static constexpr const char* kName = "bool";
    static void FromJson(M& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (!j.is_boolean())
            ctx.Fail(p, std::string("a boolean, got ") + std::string(detail::JsonTypeName(j)));
        v = j.get<bool>();
    }
    static Json ToJson(const M& v) { return v; }
    static void Copy(M& d, const M& s, const CloneContext&) { d = s; }
};

template <class M>
    requires (std::is_integral_v<M> && !std::is_same_v<M, bool>)
struct FieldTraits<M> {
    static constexpr const char* kName = "int";
    static void FromJson(M& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (!j.is_number_integer())
            ctx.Fail(p, std::string("an integer, got ") + std::string(detail::JsonTypeName(j)));
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<M>::max()))
                ctx.Fail(p, "an integer in range");
            v = static_cast<M>(u);
        } else {
            const auto x = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<M>) {
                if (x < static_cast<std::int64_t>(std::numeric_limits<M>::min()) ||
                    x > static_cast<std::int64_t>(std::numeric_limits<M>::max()))
                    ctx.Fail(p, "an integer in range");
            } else {
                if (x < 0 ||
                    static_cast<std::uint64_t>(x) > static_cast<std::uint64_t>(std::numeric_limits<M>::max()))
                    ctx.Fail(p, "a non-negative integer in range");
            }
            v = static_cast<M>(x);
        }
    }
    static Json ToJson(const M& v) { return v; }
    static void Copy(M& d, const M& s, const CloneContext&) { d = s; }
};

template <class M>
    requires std::is_floating_point_v<M>
struct FieldTraits<M> {
    static constexpr const char* kName = "float";
    static void FromJson(M& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (!j.is_number()) ctx.Fail(p, std::string("a number, got ") + std::string(detail::JsonTypeName(j)));
        if (!detail::FitsIn<M>(j)) ctx.Fail(p, "a number in the range of a " + std::string(kName));
        v = j.get<M>();
    }
    static Json ToJson(const M& v) { return v; }
    static void Copy(M& d, const M& s, const CloneContext&) { d = s; }
};

// An enum that specialises this with its first and last value is range-checked on load; others take any
// value of their underlying type.
template <class M>
struct EnumBounds {};

template <class M>
    requires std::is_enum_v<M>
struct FieldTraits<M> {
    static constexpr const char* kName = "enum";
    using U = std::underlying_type_t<M>;
    static void FromJson(M& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        U u{};
        FieldTraits<U>::FromJson(u, j, p, ctx);
        if constexpr (requires { EnumBounds<M>::kFirst; EnumBounds<M>::kLast; }) {
            constexpr U first = static_cast<U>(EnumBounds<M>::kFirst);
            constexpr U last = static_cast<U>(EnumBounds<M>::kLast);
            if (u < first || u > last)
                ctx.Fail(p, "an integer from " + std::to_string(first) + " to " + std::to_string(last));
        }
        v = static_cast<M>(u);
    }
    static Json ToJson(const M& v) { return static_cast<U>(v); }
    static void Copy(M& d, const M& s, const CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kName = "string";
    static void FromJson(std::string& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail(p, std::string("a string, got ") + std::string(detail::JsonTypeName(j)));
        v = j.get<std::string>();
    }
    static Json ToJson(const std::string& v) { return v; }
    static void Copy(std::string& d, const std::string& s, const CloneContext&) { d = s; }
};

namespace detail {
template <class V, int N>
void FloatsFromJson(V& v, const Json& j, const JsonPath& p, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) ctx.Fail(p, what);
    for (int i = 0; i < N; ++i) {  // check all before writing any: a refused value changes nothing
        const Json& e = j[static_cast<std::size_t>(i)];
        if (!e.is_number() || !FitsIn<float>(e))
            ctx.Fail(p.Child(static_cast<std::size_t>(i)), "a number in the range of a float");
    }
    for (int i = 0; i < N; ++i) v[i] = j[static_cast<std::size_t>(i)].get<float>();
}
}  // namespace detail

#define PAWPATH_ENGINE_VEC_TRAITS(T, N, WHAT)                                            \
    template <>                                                                          \
    struct FieldTraits<T> {                                                              \
        static constexpr const char* kName = #T;                                         \
        static void FromJson(T& v, const Json& j, const JsonPath& p, LoadContext& ctx) { \
            detail::FloatsFromJson<T, N>(v, j, p, ctx, WHAT);                            \
        }                                                                                \
        static Json ToJson(const T& v) {                                                 \
            Json a = Json::array();                                                      \
            for (int i = 0; i < N; ++i) a.push_back(v[i]);                               \
            return a;                                                                    \
        }                                                                                \
        static void Copy(T& d, const T& s, const CloneContext&) { d = s; }               \
    };
PAWPATH_ENGINE_VEC_TRAITS(glm::vec2, 2, "an array of 2 numbers")
PAWPATH_ENGINE_VEC_TRAITS(glm::vec3, 3, "an array of 3 numbers")
PAWPATH_ENGINE_VEC_TRAITS(glm::vec4, 4, "an array of 4 numbers")
#undef PAWPATH_ENGINE_VEC_TRAITS

// Quaternions are written [x, y, z, w].
template <>
struct FieldTraits<glm::quat> {
    static constexpr const char* kName = "quat";
    static void FromJson(glm::quat& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        glm::vec4 a;
        detail::FloatsFromJson<glm::vec4, 4>(a, j, p, ctx, "an array of 4 numbers [x, y, z, w]");
        v = glm::quat(a.w, a.x, a.y, a.z);
    }
    static Json ToJson(const glm::quat& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Copy(glm::quat& d, const glm::quat& s, const CloneContext&) { d = s; }
};

// Handles: {"ref": id} names an object of the same file, with "component": "Type" to pick one of its
// components; {"asset": "templates/x.json"} names a template; null is the empty handle.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* kName = "ref";
    static bool Accepts(Object* o) { return dynamic_cast<T*>(o) != nullptr; }
    static void FromJson(Ref<T>& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (j.is_null()) {
            v.Reset();
            return;
        }
        GameObject* go = detail::ResolveRefTarget(j, p, ctx);
        constexpr bool wantsGo = std::is_same_v<std::remove_const_t<T>, GameObject>;
        constexpr bool wantsTransform = std::is_base_of_v<Transform, std::remove_const_t<T>>;
        Object* target = detail::PickRefTarget(go, j, p, ctx, &Accepts, typeid(T), wantsGo, wantsTransform);
        v = Ref<T>(static_cast<T*>(target));
    }
    static Json ToJson(const Ref<T>& v) { return detail::RefToJson(v.Get()); }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneContext& ctx) {
        T* original = s.Get();
        d = original ? Ref<T>(static_cast<T*>(ctx.Remap(original))) : Ref<T>();
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr const char* kName = "list";
    static void FromJson(std::vector<E>& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(p, std::string("an array, got ") + std::string(detail::JsonTypeName(j)));
        std::vector<E> next(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldTraits<E>::FromJson(next[i], j[i], p.Child(i), ctx);
        v = std::move(next);
    }
    static Json ToJson(const std::vector<E>& v) {
        Json a = Json::array();
        for (const E& e : v) a.push_back(FieldTraits<E>::ToJson(e));
        return a;
    }
    static void Copy(std::vector<E>& d, const std::vector<E>& s, const CloneContext& ctx) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<E>::Copy(d[i], s[i], ctx);
    }
};

template <class S>
class FieldTable;

namespace detail {
template <class S, class = void>
struct IsDescribed : std::false_type {};
template <class S>
struct IsDescribed<S, std::void_t<decltype(Describe(std::declval<FieldTable<S>&>()))>> : std::true_type {};

// One table per described struct, built on first use from its Describe(FieldTable<S>&) function.
template <class S>
const FieldTable<S>& StructTable();
}  // namespace detail

// A plain record read field by field through its Describe.
template <class S>
concept DescribedRecord = std::is_class_v<S> && detail::IsDescribed<S>::value;

// Plain records with a `void Describe(engine::FieldTable<S>&)` found by argument-dependent look-up are read
// as JSON objects field by field; fields missing from the object keep their value (overrides rely on it).
template <DescribedRecord S>
struct FieldTraits<S> {
    static constexpr const char* kName = "record";
    // Defined here (clang takes no out-of-line members of a constrained partial specialisation); the table
    // is complete by the time they are instantiated.
    static void FromJson(S& v, const Json& j, const JsonPath& p, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail(p, std::string("an object, got ") + std::string(detail::JsonTypeName(j)));
        if constexpr (std::is_copy_assignable_v<S>) {
            S next = v;  // a refused value changes nothing
            detail::StructTable<S>().FromJsonObject(&next, j, p, ctx, "this record");
            v = std::move(next);
        } else {
            detail::StructTable<S>().FromJsonObject(&v, j, p, ctx, "this record");
        }
    }
    static Json ToJson(const S& v) { return detail::StructTable<S>().ToJsonObject(&v); }
    static void Copy(S& d, const S& s, const CloneContext& ctx) {
        if constexpr (std::is_copy_assignable_v<S>) d = s;  // undescribed members travel too
        detail::StructTable<S>().CopyAll(&d, &s, ctx);
    }
};

template <class S, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M S::*member, std::uint32_t flags)
        : FieldInfo(std::move(name), FieldTraits<M>::kName, flags), member_(member) {}
    void FromJson(void* owner, const Json& value, const JsonPath& path, LoadContext& ctx) const override {
        FieldTraits<M>::FromJson(static_cast<S*>(owner)->*member_, value, path, ctx);
    }
    Json ToJson(const void* owner) const override {
        return FieldTraits<M>::ToJson(static_cast<const S*>(owner)->*member_);
    }
    void Copy(void* dst, const void* src, const CloneContext& ctx) const override {
        FieldTraits<M>::Copy(static_cast<S*>(dst)->*member_, static_cast<const S*>(src)->*member_, ctx);
    }

private:
    M S::*member_;
};

template <class S, class M>
class PropertyField final : public FieldInfo {
public:
    using Getter = M (*)(const S&);
    using Setter = void (*)(S&, const M&);
    PropertyField(std::string name, Getter get, Setter set, std::uint32_t flags)
        : FieldInfo(std::move(name), FieldTraits<M>::kName, flags), get_(get), set_(set) {}
    void FromJson(void* owner, const Json& value, const JsonPath& path, LoadContext& ctx) const override {
        S& s = *static_cast<S*>(owner);
        M v = get_(s);
        FieldTraits<M>::FromJson(v, value, path, ctx);
        set_(s, v);
    }
    Json ToJson(const void* owner) const override {
        return FieldTraits<M>::ToJson(get_(*static_cast<const S*>(owner)));
    }
    void Copy(void* dst, const void* src, const CloneContext& ctx) const override {
        M v = get_(*static_cast<S*>(dst));
        FieldTraits<M>::Copy(v, get_(*static_cast<const S*>(src)), ctx);
        set_(*static_cast<S*>(dst), v);
    }

private:
    Getter get_;
    Setter set_;
};

// The field table of owner type S. Add(name, &S::member) for plain members (members of bases too);
// AddProperty for values behind accessors. Adding a name twice replaces the earlier entry.
template <class S>
class FieldTable : public FieldTableBase {
public:
    template <class M, class B>
    FieldTable& Add(std::string name, M B::*member, std::uint32_t flags = kFieldNone) {
        static_assert(std::is_base_of_v<B, S>,
                      "the member must belong to the described type or a base of it");
        Put(std::make_unique<MemberField<S, M>>(std::move(name), static_cast<M S::*>(member), flags));
        return *this;
    }
    template <class M>
    FieldTable& AddProperty(std::string name, M (*get)(const S&), void (*set)(S&, const M&),
                            std::uint32_t flags = kFieldNone) {
        Put(std::make_unique<PropertyField<S, M>>(std::move(name), get, set, flags));
        return *this;
    }
};

namespace detail {
template <class S>
const FieldTable<S>& StructTable() {
    static const FieldTable<S> table = [] {
        FieldTable<S> t;
        Describe(t);
        return t;
    }();
    return table;
}
}  // namespace detail

}  // namespace engine
