/*
 * Checks the rules that game code relies on for objects and components: when callbacks run, how
 * look-ups walk the hierarchy, how transforms keep their pose, and what handles, settings and
 * events do at their edges. The ObjectModel fixture supplies an engine and an empty trace, into
 * which Rec components write a line per callback. Tests often build a hierarchy under an inactive
 * object and then switch it on, because that wakes everything in one round whose order can be
 * compared. The last tests use no fixture and manage the engine or the shared settings themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.h"
#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/Ref.h"

using namespace engine;
using enginetest::Only;
using enginetest::Rec;
using enginetest::Trace;

namespace {

using Early = Rec<-1000, 'B'>;
using Early2 = Rec<-999, 'D'>;
using Normal = Rec<0, 'C'>;
using Late = Rec<1000, 'A'>;

struct ObjectModel : ::testing::Test {
    Engine engine{enginetest::TestConfig()};
    ObjectModel() { Trace().clear(); }
};

TEST_F(ObjectModel, CallbacksFollowExecutionOrderAcrossTypesThenWakeOrder) {
    // Two objects, components added in an order unrelated to their execution orders, woken together.
    GameObject& holder = GameObject::Create("holder");
    // On an active object each AddComponent would wake its component at once, and the trace would
    // show the order of adding.
    holder.SetActive(false);
    GameObject& a = GameObject::Create("a");
    a.GetTransform().SetParent(&holder.GetTransform());
    a.AddComponent<Late>();
    a.AddComponent<Normal>();
    GameObject& b = GameObject::Create("b");
    b.GetTransform().SetParent(&holder.GetTransform());
    b.AddComponent<Early2>();
    b.AddComponent<Early>();
    EXPECT_TRUE(Trace().empty()) << "inactive objects must not wake";

    holder.SetActive(true);
    // Sorted by execution order across both objects: -1000, -999, 0, 1000. Each component gets
    // Awake and OnEnable together before the next one wakes.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake:B", "OnEnable:B", "Awake:D", "OnEnable:D", "Awake:C",
                                                 "OnEnable:C", "Awake:A", "OnEnable:A"}));
    Trace().clear();
    engine.RunFrame();
    EXPECT_EQ(Only("Start"), (std::vector<std::string>{"Start:B", "Start:D", "Start:C", "Start:A"}));
    EXPECT_EQ(Only("Update"), (std::vector<std::string>{"Update:B", "Update:D", "Update:C", "Update:A"}));
    EXPECT_EQ(Only("LateUpdate"),
              (std::vector<std::string>{"LateUpdate:B", "LateUpdate:D", "LateUpdate:C", "LateUpdate:A"}));
    // Start before the first Update; every Update before any LateUpdate.
    const auto& t = Trace();
    // Gives the index of an entry, or the length of the trace if it is missing, so a missing first
    // operand makes the comparisons below fail.
    auto pos = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
    // Start:A is the last of the Start calls and Update:B the first of the updates, so this one
    // comparison covers all of them.
    EXPECT_LT(pos("Start:A"), pos("Update:B"));
    EXPECT_LT(pos("Update:A"), pos("LateUpdate:B"));
    Trace().clear();
    engine.RunFrame();
    EXPECT_TRUE(Only("Start").empty()) << "Start runs once";
}

TEST_F(ObjectModel, FirstActivationWakesOnceAndEnableFollowsActivity) {
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    auto& c = child.AddComponent<Normal>();
    EXPECT_FALSE(c.HasAwoken());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag stays on; only the combined state follows the parent.
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake:C", "OnEnable:C"}));
    Trace().clear();
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"OnDisable:C", "OnEnable:C"})) << "no second Awake";
    Trace().clear();

    // A disabled component wakes with its object but is not enabled and gets no Update.
    GameObject& other = GameObject::Create("other");
    other.SetActive(false);
    auto& d = other.AddComponent<Late>();
    d.SetEnabled(false);
    other.SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake:A"}));
    Trace().clear();
    engine.RunFrame();
    EXPECT_TRUE(Only("Update:A").empty());
    // OnEnable runs within the call, but Start waits for the next frame, just ahead of the first
    // Update.
    d.SetEnabled(true);
    EXPECT_EQ(Trace().back(), "OnEnable:A");
    Trace().clear();
    engine.RunFrame();
    EXPECT_EQ(Only("Start:A").size(), 1u);
    EXPECT_EQ(Only("Update:A").size(), 1u);
}

TEST_F(ObjectModel, AddComponentOnActiveObjectWakesAtOnce) {
    GameObject& go = GameObject::Create("go");
    auto& c = go.AddComponent<Normal>();
    EXPECT_TRUE(c.HasAwoken());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake:C", "OnEnable:C"}));
    EXPECT_FALSE(c.HasStarted());
    // Each object already has its one Transform from creation.
    EXPECT_THROW(go.AddComponent<Transform>(), std::invalid_argument);
}

struct Marker : Component {};
struct SubMarker : Marker {};

TEST_F(ObjectModel, LookUpsOnObjectChildrenAndAncestors) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid");
    GameObject& leaf = GameObject::Create("leaf");
    GameObject& off = GameObject::Create("off");
    mid.GetTransform().SetParent(&root.GetTransform());
    leaf.GetTransform().SetParent(&mid.GetTransform());
    off.GetTransform().SetParent(&root.GetTransform());
    auto& m1 = mid.AddComponent<Marker>();
    auto& m2 = leaf.AddComponent<SubMarker>();
    auto& m3 = off.AddComponent<Marker>();
    auto& m4 = root.AddComponent<SubMarker>();
    off.SetActive(false);

    EXPECT_EQ(root.GetComponent<Marker>(), &m4);
    EXPECT_EQ(root.GetComponent<Normal>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<SubMarker>(), &m2);
    std::vector<Marker*> all;
    root.GetComponentsInChildren(all);
    // A parent comes before its children, so m4 leads although it was added last.
    EXPECT_EQ(all, (std::vector<Marker*>{&m4, &m1, &m2})) << "inactive objects skipped";
    root.GetComponentsInChildren(all, true);
    // The vector is refilled, not appended to: 4 entries and not 7.
    EXPECT_EQ(all.size(), 4u);
    EXPECT_TRUE(std::find(all.begin(), all.end(), &m3) != all.end());
    leaf.GetComponentsInParent(all);
    // Nearest first: the object itself, then each ancestor up to the root.
    EXPECT_EQ(all, (std::vector<Marker*>{&m2, &m1, &m4}));
    // The search begins at the object itself, and a SubMarker counts as a Marker.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m2);
    EXPECT_EQ(m2.GetComponentInParent<SubMarker>(), &m2) << "component shortcuts search from its object";
    EXPECT_EQ(m1.GetComponentInChildren<SubMarker>(), &m2);
    EXPECT_EQ(m1.GetComponent<Transform>(), &mid.GetTransform());
    EXPECT_EQ(off.GetComponentInParent<Marker>(), &m4) << "the inactive object itself is skipped";
    EXPECT_EQ(root.GetTransform().Find("mid/leaf"), &leaf.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("mid/nope"), nullptr);

    std::vector<Marker*> found;
    FindObjectsOfType(found);
    // The three on active objects; the one on off is left out.
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(GameObject::Find("off"), nullptr);
    EXPECT_EQ(GameObject::Find("leaf"), &leaf);
}

struct FinalMarker final : Marker {};

// A final class can have no subclasses, so a look-up for it may be decided by exact type. These
// checks make sure that it still passes over other types and that a search for a base still finds
// it.
TEST_F(ObjectModel, FinalClassesAreFoundPastOtherTypesAndThroughTheirBases) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetParent(&root.GetTransform());
    auto& sub = root.AddComponent<SubMarker>();
    auto& fin = root.AddComponent<FinalMarker>();
    auto& deep = child.AddComponent<FinalMarker>();

    EXPECT_EQ(root.GetComponent<FinalMarker>(), &fin);
    EXPECT_EQ(static_cast<const GameObject&>(root).GetComponent<const FinalMarker>(), &fin);
    EXPECT_EQ(root.GetComponent<Marker>(), &sub) << "the first one deriving from the base wins";
    EXPECT_EQ(child.GetComponent<SubMarker>(), nullptr);
    EXPECT_EQ(child.GetComponentInParent<FinalMarker>(), &deep);
    std::vector<FinalMarker*> all;
    root.GetComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<FinalMarker*>{&fin, &deep}));
    std::vector<Marker*> bases;
    child.GetComponentsInParent(bases);
    // Within one object the order is that of adding, so sub comes before fin.
    EXPECT_EQ(bases, (std::vector<Marker*>{&deep, &sub, &fin}));
}

TEST_F(ObjectModel, TransformParentingKeepsWorldPoseOrLocalAndRefusesCycles) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    a.GetTransform().SetPosition({1, 2, 3});
    a.GetTransform().SetEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    b.GetTransform().SetPosition({5, 0, 0});

    // Keeps the world pose: under a parent scaled by 2 the local scale becomes 0.5, and the lossy
    // scale stays 1.
    b.GetTransform().SetParent(&a.GetTransform(), true);
    const glm::vec3 p = b.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(b.GetTransform().GetLossyScale().x, 1, 1e-4);

    GameObject& c = GameObject::Create("c");
    c.GetTransform().SetLocalPosition({1, 0, 0});
    c.GetTransform().SetParent(&a.GetTransform(), false);
    // Local (1,0,0) under a: scaled by 2, turned 90 degrees about Y -> (0,0,-2) from (1,2,3).
    const glm::vec3 q = c.GetTransform().GetPosition();
    EXPECT_NEAR(q.x, 1, 1e-4);
    EXPECT_NEAR(q.y, 2, 1e-4);
    EXPECT_NEAR(q.z, 1, 1e-4);
    EXPECT_EQ(a.GetTransform().GetChildCount(), 2u);

    // c is already a child of a, so this would close a loop. The refusal must leave a without a
    // parent, as checked below.
    EXPECT_THROW(a.GetTransform().SetParent(&c.GetTransform()), std::invalid_argument);
    EXPECT_THROW(a.GetTransform().SetParent(&a.GetTransform()), std::invalid_argument);
    EXPECT_EQ(a.GetTransform().GetParent(), nullptr);
    EXPECT_THROW(a.GetTransform().GetChild(5), std::out_of_range);
}

TEST_F(ObjectModel, ReparentingUnderInactiveParentDisables) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& go = GameObject::Create("go");
    go.AddComponent<Normal>();
    Trace().clear();
    // Only the parent changes, yet the object leaves the active hierarchy, so its components are
    // disabled within the call.
    go.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(go.ActiveInHierarchy());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"OnDisable:C"}));
}

TEST_F(ObjectModel, TagsAndLayersComeFromTheProjectSettings) {
    GameObject& go = GameObject::Create("go");
    EXPECT_EQ(go.GetTag(), "Untagged");
    go.SetTag("MainCamera");
    EXPECT_TRUE(go.CompareTag("MainCamera"));
    EXPECT_THROW(go.SetTag("NoSuchTag"), std::invalid_argument);
    // Layers are bits of a 32-bit mask, so the highest number is 31.
    EXPECT_THROW(go.SetLayer(32), std::out_of_range);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // Unknown names add no bit: Default gives 1 and UI gives 32, 33 in all.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI", "nope"), 1 | (1 << 5));
}

TEST(ProjectSettingsFile, LoadsLayersTagsScenesAndRejectsBadFiles) {
    ProjectSettings& s = ProjectSettings::Instance();
    // A layer's number is its position in the array, and empty strings hold unnamed places, which
    // puts Player at 8.
    s.LoadFromText(R"({"layers": ["Default", "", "Ignore Raycast", "", "Water", "UI", "", "", "Player"],
                      "tags": ["dog_2"], "scenes": ["scenes/boot.json", "scenes/level1.json"]})",
                   "project.json");
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8);
    EXPECT_NE(s.FindTag("dog_2"), nullptr);
    // Built-in tags remain next to those from the file.
    EXPECT_NE(s.FindTag("Untagged"), nullptr);
    EXPECT_EQ(s.Scenes().size(), 2u);
    struct Case {
        const char* text;
        const char* pointer;
    } cases[] = {
        {R"({"layers": "x"})", "/layers"}, {R"({"layers": ["a", "a"]})", "/layers/1"},
        {R"({"tags": [1]})", "/tags/0"},   {R"({"scenes": [""]})", "/scenes/0"},
        {R"({"colour": 1})", "/colour"},   {R"({"layers": [)", ""},
        {R"({"tags": [1e400]})", ""},
    };
    // The pointer names the offending element. It is empty when the text can't be parsed at all,
    // as with the open bracket or a number too large for a double.
    for (const Case& c : cases) {
        try {
            s.LoadFromText(c.text, "bad.json");
            ADD_FAILURE() << c.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.Pointer(), c.pointer) << c.text;
            EXPECT_EQ(e.File(), "bad.json");
        }
    }
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8) << "a failed load keeps the settings";
    // The settings are one shared instance, so later tests would otherwise see these layers and
    // tags.
    s.ResetToBuiltIns();
}

TEST(Handles, ReadEmptyOnceFreedAndNeverAliasAReusedSlot) {
    // Declared outside the block so that it outlives the engine and can be read afterwards.
    Ref<GameObject> first;
    {
        Engine engine{enginetest::TestConfig()};
        GameObject& go = GameObject::Create("x");
        first = go;
        EXPECT_EQ(first.Get(), &go);
        Destroy(go);
        EXPECT_TRUE(first) << "destruction waits for the end of the frame";
        EXPECT_TRUE(first->IsDestroyRequested());
        engine.RunFrame();
        EXPECT_FALSE(first);
        EXPECT_TRUE(first.IsStale());
        GameObject& again = GameObject::Create("y");  // likely reuses the slot
        // Even if y has taken over the slot, the old handle must not resolve to it.
        EXPECT_FALSE(first);
        Ref<Component> t = again.GetTransform();
        EXPECT_EQ(RefCast<Transform>(t).Get(), &again.GetTransform());
        // A cast to a type the component doesn't have gives an empty handle, not an exception.
        EXPECT_FALSE(RefCast<Marker>(t));
    }
    EXPECT_FALSE(first);
    EXPECT_THROW(GameObject::Create("no engine"), std::logic_error);
}

TEST(Events, InvokeRunsOverASnapshotSoHandlersMayChangeTheList) {
    Event<int> ev;
    std::vector<std::string> calls;
    std::uint64_t self = 0;
    // self is captured by reference because Add returns the id only after the lambda has been
    // made.
    self = ev.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // The handler goes on using its captures after removing itself, so the snapshot has to
        // keep it alive until it returns.
        ev.Remove(self);
        ev.Add([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    ev.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    calls.clear();
    ev.Invoke(2);
    // The first handler is gone, and the one it added during the first call now runs, after b
    // because it joined later.
    EXPECT_EQ(calls, (std::vector<std::string>{"b2", "late2"}));
}

}  // namespace
