/*
 * Builds game objects in a target scene from a JSON description, in steps limited by a budget.
 * Parse must come first: it checks the top level, sizes the per-object tables and indexes the ids.
 * Step then creates the objects with their components, links parents in one go, and applies names,
 * transforms and fields last, when each entry has an object for ResolveObject to find. The phase
 * and next_ keep the position between calls. Errors go to Fail with the JSON path of the value,
 * and the code after such a call relies on it not returning.
 */
#include "engine/SceneBuilder.h"

#include <algorithm>
#include <filesystem>

#include "engine/AssetStore.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/ProjectSettings.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace engine {
namespace {

const char* const kObjectKeys[] = {"id",        "name",       "parent",   "active",    "tag",     "layer",
                                   "transform", "components", "template", "overrides", "children"};
// Keys for changing an object inside a template instance. There is no id, parent or components
// key, so such an entry can alter an object but not add components to it or move it to another
// parent.
const char* const kChildKeys[] = {"name", "active", "tag", "layer", "transform", "overrides"};
// Keys the builder deals with itself, left out when the remaining ones are read as fields. These
// three lists end in null, unlike the two above, so they must not be given to OneOf or KeyList,
// which treat each element as text.
const char* const kTransformSkip[] = {"type", nullptr};
const char* const kComponentSkip[] = {"type", "enabled", nullptr};
const char* const kOverrideSkip[] = {"enabled", nullptr};

template <std::size_t N>
bool OneOf(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

template <std::size_t N>
std::string KeyList(const char* const (&keys)[N]) {
    std::string out;
    for (const char* k : keys) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

}  // namespace

SceneBuilder::SceneBuilder(Lifecycle& lifecycle, AssetStore& assets, std::string fileLabel, Scene& target)
    : lifecycle_(lifecycle), assets_(assets), file_(std::move(fileLabel)), target_(target) {}

void SceneBuilder::Parse(std::string_view text) {
    try {
        doc_ = Json::parse(text);
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
        throw LoadError(file_, "", std::string("well-formed JSON (") + e.what() + ")");
    }
    const JsonPath root;
    if (!doc_.is_object()) Fail(root, R"(an object {"objects": [...]})");
    for (auto it = doc_.begin(); it != doc_.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            Fail(root.Child(it.key()), "one of the keys name, objects");
    if (!doc_.contains("objects")) Fail(root.Child("objects"), "an array of objects (missing)");
    if (!doc_["objects"].is_array()) Fail(root.Child("objects"), "an array of objects");
    if (doc_.contains("name")) {
        if (!doc_["name"].is_string()) Fail(root.Child("name"), "a string");
        sceneName_ = doc_["name"].get<std::string>();
    } else {
        // Without a "name" key the scene is called after its file: "levels/Cave.json" gives
        // "Cave".
        sceneName_ = std::filesystem::path(file_).stem().string();
    }
    // One entry per object in the file, at the same index. IndexOf, Step and Progress all measure
    // by this size, so it is fixed before the first Step.
    entries_.assign(doc_["objects"].size(), Entry{});
    firstAdded_.assign(entries_.size(), 0);
    IndexIds();
}

// Indexes every id up front; entries with a bad or missing id are left out, CreateEntry reports them in file
// order as before.
void SceneBuilder::IndexIds() {
    const Json& objects = doc_["objects"];
    byId_.clear();
    byId_.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        if (!o.is_object()) continue;
        if (auto id = o.find("id"); id != o.end() && id->is_number_integer())
            byId_.emplace_back(id->get<std::int64_t>(), i);
    }
    std::sort(byId_.begin(), byId_.end());  // by id, then file order
    duplicateId_.assign(objects.size(), false);
    // Removes repeats in place, keeping the first object in the file for each id; kept never
    // overtakes the element being read. Ids 7, 3, 7 sort to (3,1), (7,0), (7,2): the first two
    // pairs stay, and object 2 is flagged for CreateEntry to report.
    std::size_t kept = 0;
    for (const auto& idAndIndex : byId_) {
        if (kept > 0 && byId_[kept - 1].first == idAndIndex.first)
            duplicateId_[idAndIndex.second] = true;
        else
            byId_[kept++] = idAndIndex;
    }
    byId_.resize(kept);
}

// Binary search, so it depends on IndexIds having left byId_ sorted. An unknown id gives
// entries_.size(), which callers must test for before using the result as an index.
std::size_t SceneBuilder::IndexOf(std::int64_t id) const {
    auto it = std::lower_bound(byId_.begin(), byId_.end(), id,
                               [](const auto& entry, std::int64_t key) { return entry.first < key; });
    return it != byId_.end() && it->first == id ? it->second : entries_.size();
}

void SceneBuilder::CountObjects(std::size_t n, const JsonPath& at) {
    const std::size_t limit = assets_.MaxObjectsPerLoad();
    // Written as a subtraction so that a huge n cannot overflow a sum, and the first test keeps
    // the subtraction from going below zero. With a limit of 100 and 90 counted, 10 more pass and
    // 11 fail. LoadTemplate also receives a pointer to the counter, so it can change between
    // calls.
    if (counted_ > limit || n > limit - counted_)
        Fail(at, "at most " + std::to_string(limit) +
                     " objects built by one load, counting every object that template instances expand to");
    counted_ += n;
}

// Counts the root and everything below it with an explicit stack, so a very deep hierarchy does
// not use up the call stack.
std::size_t SceneBuilder::TemplateObjects(const GameObject& root) {
    std::size_t n = 0;
    std::vector<const Transform*> open{&root.GetTransform()};
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        ++n;
        open.insert(open.end(), t->Children().begin(), t->Children().end());
    }
    return n;
}

float SceneBuilder::Progress() const noexcept {
    const double n = static_cast<double>(entries_.size());
    double done = 0;
    switch (phase_) {
        case Phase::Create:
            done = static_cast<double>(next_);
            break;
        case Phase::Parent:
            done = n;
            break;
        case Phase::Configure:
            done = n + 1 + static_cast<double>(next_);
            break;
        case Phase::Done:
            return 1.0f;
    }
    // Creating and configuring take n units each and parenting one; the extra unit keeps the
    // result below 1 until the phase is Done and avoids a division by zero for an empty file. With
    // 3 objects, two created give 2/8, parenting 3/8, and all configured 7/8.
    return static_cast<float>(done / (2 * n + 2));
}

// Does up to budget units of work and returns true once everything is built. Creating or
// configuring one object costs a unit, parenting all of them together costs one, and moving to the
// next phase is free. With 2 objects a budget of 5 does all the work but still returns false; the
// next call with a budget above zero notices the end and returns true. A budget of 0 just reports
// the state.
bool SceneBuilder::Step(std::size_t budget) {
    while (budget > 0) {
        switch (phase_) {
            case Phase::Create:
                if (next_ == entries_.size()) {
                    phase_ = Phase::Parent;
                    // Configure walks the entries from the start again; ParentAll in between does
                    // not use next_.
                    next_ = 0;
                    break;
                }
                CreateEntry(next_++);
                --budget;
                break;
            case Phase::Parent:
                ParentAll();
                phase_ = Phase::Configure;
                --budget;
                break;
            case Phase::Configure:
                if (next_ == entries_.size()) {
                    phase_ = Phase::Done;
                    return true;
                }
                ConfigureEntry(next_++);
                --budget;
                break;
            case Phase::Done:
                return true;
        }
    }
    return phase_ == Phase::Done;
}

// Makes the object and its components but leaves their fields for ConfigureEntry. The parent is
// only noted as an id, because it may stand later in the file and not exist yet.
void SceneBuilder::CreateEntry(std::size_t i) {
    const JsonPath root;
    const JsonPath objects = root.Child("objects");
    const JsonPath p = objects.Child(i);
    const Json& o = doc_["objects"][i];
    if (!o.is_object()) Fail(p, "an object description");
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!OneOf(it.key(), kObjectKeys))
            Fail(p.Child(it.key()), "one of the object keys " + KeyList(kObjectKeys));
    auto id = o.find("id");
    if (id == o.end() || !id->is_number_integer()) Fail(p.Child("id"), "an integer id");
    Entry& e = entries_[i];
    e.id = id->get<std::int64_t>();
    if (duplicateId_[i]) Fail(p.Child("id"), "an id that no other object of this file uses");
    // Checked here, ahead of ApplyCommon's own check, because the name is already read below when
    // a plain object is created.
    if (auto n = o.find("name"); n != o.end() && !n->is_string()) Fail(p.Child("name"), "a string");

    const bool isInstance = o.contains("template");
    if (!isInstance) {
        // Both keys address parts that come from a template, so they are refused where there is
        // none.
        for (const char* k : {"overrides", "children"})
            if (o.contains(k))
                Fail(p.Child(k), std::string("no '") + k + "' on an object that is not a template instance");
    }
    if (isInstance) {
        const JsonPath tp = p.Child("template");
        if (!o["template"].is_string()) Fail(tp, "the content path of a template file");
        GameObject& proto = assets_.LoadTemplate(o["template"].get<std::string>(), this, &tp, &counted_);
        // Each instance counts in full: three instances of a 40-object template add 120 here.
        CountObjects(TemplateObjects(proto), p);  // before cloning: nested instances multiply
        GameObject& go = lifecycle_.Clone(proto, target_, nullptr, nullptr, nullptr, false);
        // The copy starts with the template's name; a "name" key of this entry replaces it later,
        // in ConfigureEntry.
        go.SetName(proto.GetName());
        e.object = &go;
    } else {
        // The transform's type is settled now because CreateObject takes it; the pointer stays
        // null when the file names none. The other transform fields wait for ConfigureEntry.
        const ComponentType* transformType = nullptr;
        if (auto t = o.find("transform"); t != o.end()) {
            const JsonPath trp = p.Child("transform");
            if (!t->is_object()) Fail(trp, "an object with the transform's fields");
            if (auto ty = t->find("type"); ty != t->end()) {
                if (!ty->is_string()) Fail(trp.Child("type"), "a transform type name");
                transformType = ComponentRegistry::Instance().Find(ty->get<std::string>());
                if (!transformType || !transformType->IsTransform() || !transformType->CanCreate())
                    Fail(trp.Child("type"), "the name of a registered transform type");
            }
        }
        CountObjects(1, p);
        const std::string name =
            o.contains("name") ? o["name"].get<std::string>() : std::string("GameObject");
        e.object = &lifecycle_.CreateObject(target_, name, transformType);
    }
    // Taken before the file's components are added, so that ConfigureEntry can find them again:
    // with 3 components already present, entries 0 and 1 become components 3 and 4. This relies on
    // AddComponent appending exactly one component per call.
    firstAdded_[i] = e.object->ComponentCount();
    if (auto c = o.find("components"); c != o.end()) {
        const JsonPath cp = p.Child("components");
        if (!c->is_array()) Fail(cp, "an array of components");
        for (std::size_t j = 0; j < c->size(); ++j) {
            const JsonPath jp = cp.Child(j);
            const Json& cj = (*c)[j];
            if (!cj.is_object()) Fail(jp, R"(a component {"type": "Name", ...fields})");
            auto ty = cj.find("type");
            if (ty == cj.end() || !ty->is_string()) Fail(jp.Child("type"), "a component type name");
            const ComponentType* type = ComponentRegistry::Instance().Find(ty->get<std::string>());
            if (!type)
                Fail(jp.Child("type"),
                     "a registered component type name ('" + ty->get<std::string>() + "' is unknown)");
            if (type->IsTransform())
                Fail(jp.Child("type"),
                     "a component other than a transform (the transform goes under \"transform\")");
            if (!type->CanCreate()) Fail(jp.Child("type"), "a component type that can be created");
            lifecycle_.AddComponent(*e.object, *type);
        }
    }
    // An explicit null means the same as no parent key.
    if (auto pa = o.find("parent"); pa != o.end() && !pa->is_null()) {
        if (!pa->is_number_integer()) Fail(p.Child("parent"), "the integer id of the parent object");
        e.parent = pa->get<std::int64_t>();
        e.hasParent = true;
    }
}

// Resolves and checks every parent before the first SetParent, so a bad id or a loop is reported
// while no link of this file has been made.
void SceneBuilder::ParentAll() {
    const JsonPath root;
    const JsonPath objects = root.Child("objects");
    const std::size_t n = entries_.size();
    // The value n, one past the last index, stands for "no parent"; IndexOf returns the same value
    // for an unknown id.
    std::vector<std::size_t> parentIndex(n, n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].hasParent) continue;
        const JsonPath p = objects.Child(i);
        const std::size_t parent = IndexOf(entries_[i].parent);
        if (parent == n) Fail(p.Child("parent"), "the id of another object of this file");
        if (parent == i) Fail(p.Child("parent"), "a parent other than the object itself");
        parentIndex[i] = parent;
    }
    // Each object's depth below its root; every chain is walked once, which also finds loops.
    constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    // Marks objects on the chain being walked. Meeting this mark again means a loop, whereas
    // meeting a finished depth means the chain joins one handled earlier.
    constexpr std::size_t kOnWalk = kUnknown - 1;
    std::vector<std::size_t> depth(n, kUnknown);
    std::vector<std::size_t> walk;
    for (std::size_t i = 0; i < n; ++i) {
        walk.clear();
        std::size_t cur = i;
        while (cur != n && depth[cur] == kUnknown) {
            depth[cur] = kOnWalk;
            walk.push_back(cur);
            cur = parentIndex[cur];
        }
        if (cur != n && depth[cur] == kOnWalk) {
            const JsonPath p = objects.Child(cur);
            Fail(p.Child("parent"), "a parent chain that does not loop back to the object");
        }
        // The walk stopped above a root or at an object of known depth, and the depths are filled
        // in from that end back to the start. If 0 hangs under 1 and 1 under 2, the walk is 0, 1,
        // 2, and the depths become 2 for object 0, 1 for object 1 and 0 for object 2.
        std::size_t d = cur == n ? 0 : depth[cur] + 1;
        for (auto w = walk.rbegin(); w != walk.rend(); ++w) depth[*w] = d++;
    }
    // Deepest first: each new parent is then still a root, so SetParent's loop check takes one step instead
    // of the whole chain (a long chain would be quadratic). Siblings keep file order.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
    for (std::size_t i : order)
        if (parentIndex[i] != n)
            lifecycle_.SetParent(entries_[i].object->GetTransform(),
                                 &entries_[parentIndex[i]].object->GetTransform(), false);
}

// Checks the value's type again because CreateEntry looks at "transform" just for plain objects,
// not for template instances or their children.
void SceneBuilder::ApplyTransform(GameObject& go, const Json& t, const JsonPath& path) {
    if (!t.is_object()) Fail(path, "an object with the transform's fields");
    Transform& tr = go.GetTransform();
    const ComponentType& type = tr.GetType();
    type.Fields().FromJsonObject(type.FieldOwner(tr), t, path, *this, "the transform", kTransformSkip);
}

// Changes components that the object already has, addressed by type name; a type it lacks is an
// error and is not added.
void SceneBuilder::ApplyOverrides(GameObject& go, const Json& overrides, const JsonPath& path) {
    if (!overrides.is_object()) Fail(path, R"(an object {"ComponentType": {fields}})");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const JsonPath cp = path.Child(it.key());
        const ComponentType* type = ComponentRegistry::Instance().Find(it.key());
        if (!type) Fail(cp, "a registered component type name");
        Component* c = go.GetComponent(*type);
        if (!c) Fail(cp, "a component that '" + go.GetName() + "' of the template has");
        if (!it.value().is_object()) Fail(cp, "an object with the overridden fields");
        if (auto en = it.value().find("enabled"); en != it.value().end()) {
            if (!en->is_boolean()) Fail(cp.Child("enabled"), "a boolean");
            c->SetEnabled(en->get<bool>());
        }
        type->Fields().FromJsonObject(type->FieldOwner(*c), it.value(), cp, *this, type->Name(),
                                      kOverrideSkip);
    }
}

namespace {
// Shared by the entries of the file and the changes to objects inside a template. A key that is
// absent leaves the current value alone, so an instance keeps what its template set.
void ApplyCommon(SceneBuilder& b, Lifecycle& l, GameObject& go, const Json& o, const JsonPath& p) {
    if (auto n = o.find("name"); n != o.end()) {
        if (!n->is_string()) b.Fail(p.Child("name"), "a string");
        go.SetName(n->get<std::string>());
    }
    if (auto t = o.find("tag"); t != o.end()) {
        if (!t->is_string() || !ProjectSettings::Instance().FindTag(t->get<std::string>()))
            b.Fail(p.Child("tag"), "a tag defined in the project settings");
        go.SetTag(t->get<std::string>());
    }
    if (auto la = o.find("layer"); la != o.end()) {
        // Stays -1 for an unknown name, a number out of range and a value of another type, so one
        // check below reports them all. The range is tested in 64 bits before narrowing, as
        // 4294967296 would turn into layer 0.
        int layer = -1;
        if (la->is_string())
            layer = LayerMask::NameToLayer(la->get<std::string>());
        else if (la->is_number_integer() && la->get<std::int64_t>() >= 0 && la->get<std::int64_t>() < 32)
            layer = static_cast<int>(la->get<std::int64_t>());
        if (layer < 0)
            b.Fail(p.Child("layer"), "a layer number 0..31 or a layer name of the project settings");
        go.SetLayer(layer);
    }
    if (auto a = o.find("active"); a != o.end()) {
        if (!a->is_boolean()) b.Fail(p.Child("active"), "a boolean");
        l.SetActive(go, a->get<bool>());
    }
}
}  // namespace

// Runs after CreateEntry has accepted the entry, so the types of the entry, its component list and
// each component are not tested again.
void SceneBuilder::ConfigureEntry(std::size_t i) {
    const JsonPath root;
    const JsonPath objects = root.Child("objects");
    const JsonPath p = objects.Child(i);
    const Json& o = doc_["objects"][i];
    GameObject& go = *entries_[i].object;
    ApplyCommon(*this, lifecycle_, go, o, p);
    if (auto t = o.find("transform"); t != o.end()) ApplyTransform(go, *t, p.Child("transform"));
    if (auto c = o.find("components"); c != o.end()) {
        const JsonPath cp = p.Child("components");
        for (std::size_t j = 0; j < c->size(); ++j) {
            const JsonPath jp = cp.Child(j);
            const Json& cj = (*c)[j];
            // Component j of the file, found by position instead of type, so two components of the
            // same type each get their own fields. The order of components must not have changed
            // since CreateEntry.
            Component& comp = go.GetComponentAt(firstAdded_[i] + j);
            if (auto en = cj.find("enabled"); en != cj.end()) {
                if (!en->is_boolean()) Fail(jp.Child("enabled"), "a boolean");
                comp.SetEnabled(en->get<bool>());
            }
            const ComponentType& type = comp.GetType();
            type.Fields().FromJsonObject(type.FieldOwner(comp), cj, jp, *this, type.Name(), kComponentSkip);
        }
    }
    if (auto ov = o.find("overrides"); ov != o.end()) ApplyOverrides(go, *ov, p.Child("overrides"));
    if (auto ch = o.find("children"); ch != o.end()) {
        const JsonPath chp = p.Child("children");
        if (!ch->is_object()) Fail(chp, R"(an object {"Child/Path": {...}})");
        for (auto it = ch->begin(); it != ch->end(); ++it) {
            const JsonPath kp = chp.Child(it.key());
            Transform* t = go.GetTransform().Find(it.key());
            // A path that leads back to the instance itself is refused; its own changes belong in
            // the keys of the entry.
            if (!t || t == &go.GetTransform())
                Fail(kp, "the '/'-separated path of an object inside the template");
            const Json& change = it.value();
            if (!change.is_object()) Fail(kp, "an object with " + KeyList(kChildKeys));
            // All keys of a change are checked before its first value is applied to the child.
            for (auto k = change.begin(); k != change.end(); ++k)
                if (!OneOf(k.key(), kChildKeys)) Fail(kp.Child(k.key()), "one of " + KeyList(kChildKeys));
            GameObject& child = t->GetGameObject();
            ApplyCommon(*this, lifecycle_, child, change, kp);
            if (auto tr = change.find("transform"); tr != change.end())
                ApplyTransform(child, *tr, kp.Child("transform"));
            if (auto ov = change.find("overrides"); ov != change.end())
                ApplyOverrides(child, *ov, kp.Child("overrides"));
        }
    }
}

// Turns {"ref": id} into an object of this file or {"asset": path} into the object LoadTemplate
// returns, without cloning it. The caller must pass an object with at least one of the two keys,
// because reading a missing key of a const JSON value is not allowed.
GameObject* SceneBuilder::ResolveObject(const Json& value, const JsonPath& path) {
    if (auto r = value.find("ref"); r != value.end()) {
        if (value.contains("asset")) Fail(path, "either ref or asset, not both");
        if (!r->is_number_integer()) Fail(path.Child("ref"), "the integer id of an object of this file");
        const std::size_t at = IndexOf(r->get<std::int64_t>());
        // The null test covers an entry whose object has not been created yet; from the Parent
        // phase on, each entry has one.
        if (at == entries_.size() || entries_[at].object == nullptr)
            Fail(path.Child("ref"), "the id of an object of this file (" + r->dump() + " is not one)");
        return entries_[at].object;
    }
    const Json& a = value["asset"];
    const JsonPath ap = path.Child("asset");
    if (!a.is_string()) Fail(ap, "the content path of a template file");
    return &assets_.LoadTemplate(a.get<std::string>(), this, &ap, &counted_);
}

// Meaningful once ParentAll has run: before that a file of 5 objects still shows 5 roots. It looks
// at the whole target scene, so objects from elsewhere would count as well.
GameObject& SceneBuilder::SingleRoot() {
    GameObject* root = nullptr;
    std::size_t roots = 0;
    target_.ForEachObject([&](GameObject& g) {
        if (g.GetTransform().GetParent() == nullptr) {
            ++roots;
            if (!root) root = &g;
        }
    });
    // No root and several roots both fail here, so root is not null when it is returned.
    if (roots != 1)
        Fail(JsonPath{}.Child("objects"), "exactly one object without a parent (the template's root)");
    return *root;
}

}  // namespace engine
