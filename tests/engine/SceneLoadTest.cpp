/*
 * Writes scene, template and project files into a content directory, loads them through
 * SceneManager or Resources, and checks the objects, callbacks and errors that result. The fixture
 * registers the component types and writes the project file before it builds the engine; each test
 * then writes its own files before it loads them. Wake and destroy callbacks land in static lists
 * that outlive a test, so they are cleared before a sequence is compared.
 */
#include <gtest/gtest.h>

#include "ContentDir.h"
#include "Recorder.h"
#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

using namespace engine;
using enginetest::ContentDir;

namespace sceneload {

// Scene files give this as a number, so the values are part of the format: "kind": 2 reads as
// Hand, and 3 is refused with "an integer from 0 to 2".
enum class Kind { Dog = 0, Cube = 1, Hand = 2 };
}  // namespace sceneload

// Gives the range that enum numbers are checked against. It must stand before RegisterTypes binds
// Mover::kind, since a specialization has to be declared before its first use. A new last
// enumerator must also move kLast.
template <>
struct engine::EnumBounds<sceneload::Kind> {
    static constexpr sceneload::Kind kFirst = sceneload::Kind::Dog;
    static constexpr sceneload::Kind kLast = sceneload::Kind::Hand;
};

namespace sceneload {

struct Settings {
    int a = 0;
    float b = 0;
    Ref<GameObject> who;
    // Left out of Describe, so a file has no key that sets it.
    int undescribed = 0;
};
// Names the members a nested settings object may set. A key outside the list, such as "zzz", fails
// the load; a listed key that is absent keeps its value, which lets an override change b alone.
void Describe(FieldTable<Settings>& t) {
    t.Add("a", &Settings::a).Add("b", &Settings::b).Add("who", &Settings::who);
}

// Carries fields of many value kinds for the reader to fill. The initial values matter: a key
// missing from the file leaves them in place, so speed stays 1 on the Level object.
struct Mover : Component {
    float speed = 1;
    int count = 0;
    // Narrower than a JSON integer, so the range has to be checked: 255 is stored, 256 is refused
    // rather than wrapped to 0.
    std::uint8_t small = 0;
    bool flag = false;
    std::string label;
    glm::vec3 dir{0};
    Kind kind = Kind::Dog;
    // An object reference is written {"ref": id}. For peer the file must also name the
    // "component"; anchor adds a "path" below the object, and prefab names a template through
    // "asset".
    Ref<GameObject> target;
    Ref<Mover> peer;
    Ref<Transform> anchor;
    Ref<GameObject> prefab;
    std::vector<int> list;
    Settings settings;
};

// With order -1000 its Awake runs ahead of components that have the default order, which makes it
// a marker for the start of waking.
struct Order : Component {
    static constexpr int kExecutionOrder = -1000;
    static inline std::vector<std::string> woken;
    void Awake() override { woken.push_back("marker:" + GetGameObject().GetName()); }
};
struct Controller : Component {
    // Points at the list of Order, so both types write into one sequence and their relative order
    // can be compared.
    static inline std::vector<std::string>* woken = &Order::woken;
    void Awake() override { woken->push_back("controller:" + GetGameObject().GetName()); }
    void OnDestroy() override { woken->push_back("destroyed:" + GetGameObject().GetName()); }
};

// Runs in the fixture constructor, so the same names are registered again for every test in the
// process, and registration has to accept that. The strings are the type names and keys used in
// the JSON below.
void RegisterTypes() {
    RegisterComponent<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("small", &Mover::small)
        .Field("flag", &Mover::flag)
        .Field("label", &Mover::label)
        .Field("dir", &Mover::dir)
        .Field("kind", &Mover::kind)
        .Field("target", &Mover::target)
        .Field("peer", &Mover::peer)
        .Field("anchor", &Mover::anchor)
        .Field("prefab", &Mover::prefab)
        .Field("list", &Mover::list)
        .Field("settings", &Mover::settings);
    RegisterComponent<Order>("Order");
    RegisterComponent<Controller>("Controller");
}

// Three objects with one root, as a template must have exactly one object without a parent. The
// ids are local to the file, so ref 2 means Body here whatever ids a scene uses. Hat starts
// inactive, so its Order component does not wake unless an instance turns it on.
const char* kDogTemplate = R"({"objects": [
  {"id": 1, "name": "Dog", "components": [{"type": "Order"}, {"type": "Mover", "speed": 2, "label": "dog",
     "target": {"ref": 2}, "peer": {"ref": 2, "component": "Mover"}, "settings": {"a": 1, "b": 0.5}}]},
  {"id": 2, "name": "Body", "parent": 1, "components": [{"type": "Mover", "label": "body"}]},
  {"id": 3, "name": "Hat", "parent": 2, "active": false, "components": [{"type": "Order"}]}
]})";

struct SceneLoad : ::testing::Test {
    // Declared before engine, so it is built first and destroyed last and outlives the engine.
    ContentDir dir{"scene"};
    std::unique_ptr<Engine> engine;
    SceneLoad() {
        RegisterTypes();
        Order::woken.clear();
        // Build indices and layer numbers are positions in these arrays: scenes/a.json is 0,
        // scenes/b.json is 1, and UI is layer 5, counting the empty slots.
        dir.Write("project.json",
                  R"({"tags": ["Untagged", "Player", "dog_2"], "scenes": ["scenes/a.json", "scenes/b.json"],
                                      "layers": ["Default", "", "", "", "", "UI", "", "", "Player"]})");
        dir.Write("templates/dog.json", kDogTemplate);
        EngineConfig c = enginetest::TestConfig();
        c.contentRoot = dir.Root();
        c.loadProjectSettings = true;
        engine = std::make_unique<Engine>(c);
    }
    // ProjectSettings is a process-wide instance, so the tags, layers and scene list would
    // otherwise carry over into the next test. The engine goes first, so the settings do not
    // change under it.
    ~SceneLoad() override {
        engine.reset();
        ProjectSettings::Instance().ResetToBuiltIns();
    }
};

// Mixes plain objects, a template instance and an inactive object in one scene. The instance takes
// its values in layers: the template's own, then "overrides" for the root, then "children" entries
// keyed by path below it. The Mover on the root thus goes from speed 2 to 9, while its label stays
// "dog".
TEST_F(SceneLoad, BuildsObjectsTemplatesOverridesAndReferences) {
    dir.Write("scenes/a.json", R"J({"name": "Level A", "objects": [
      {"id": 10, "name": "Level", "tag": "Player", "layer": "UI",
       "transform": {"position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Controller"},
                      {"type": "Mover", "count": 3, "small": 255, "flag": true, "dir": [0, 0, 1], "kind": 2,
                       "list": [1, 2, 3], "target": {"ref": 11}, "peer": {"ref": 11, "component": "Mover"},
                       "anchor": {"ref": 11, "path": "Body"}, "prefab": {"asset": "templates/dog.json"},
                       "settings": {"who": {"ref": 10}}}]},
      {"id": 11, "name": "Dog (3)", "parent": 10, "template": "templates/dog.json",
       "transform": {"position": [0, 0, 5]},
       "overrides": {"Mover": {"speed": 9, "settings": {"b": 4}}},
       "children": {"Body/Hat": {"active": true, "tag": "dog_2"}, "Body": {"overrides": {"Mover": {"label": "fat"}}}}},
      {"id": 12, "name": "Sleeper", "active": false, "components": [{"type": "Controller", "enabled": false}]}
    ]})J");
    SceneManager::LoadScene("scenes/a.json");
    Scene& s = SceneManager::GetActiveScene();
    EXPECT_EQ(s.GetName(), "Level A");
    EXPECT_EQ(s.GetPath(), "scenes/a.json");
    EXPECT_EQ(s.GetBuildIndex(), 0);

    GameObject* level = GameObject::Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetTag(), "Player");
    EXPECT_EQ(level->GetLayer(), 5);
    EXPECT_NEAR(level->GetTransform().GetEulerAngles().y, 90, 1e-3);
    auto* m = level->GetComponent<sceneload::Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->small, 255);
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->dir, glm::vec3(0, 0, 1));
    EXPECT_EQ(m->kind, Kind::Hand);
    EXPECT_EQ(m->list, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(m->speed, 1) << "fields not in the file keep their defaults";

    GameObject* dog = GameObject::Find("Dog (3)");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(m->target.Get(), dog);
    EXPECT_EQ(m->peer.Get(), dog->GetComponent<sceneload::Mover>());
    // The path is followed inside the finished instance, so anchor is the instance's Body and not
    // the template's.
    EXPECT_EQ(m->anchor.Get(), dog->GetTransform().Find("Body"));
    EXPECT_EQ(m->settings.who.Get(), level);
    ASSERT_TRUE(m->prefab);
    EXPECT_EQ(m->prefab->GetName(), "Dog");
    EXPECT_EQ(m->prefab->GetScene(), &engine->GetLifecycle().Assets())
        << "templates are not part of the scene";

    EXPECT_EQ(dog->GetTransform().GetParent(), &level->GetTransform());
    auto* dm = dog->GetComponent<sceneload::Mover>();
    EXPECT_FLOAT_EQ(dm->speed, 9);
    EXPECT_EQ(dm->label, "dog");
    EXPECT_EQ(dm->settings.a, 1) << "a partial override keeps the other record members";
    EXPECT_FLOAT_EQ(dm->settings.b, 4);
    Transform* body = dog->GetTransform().Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(dm->target.Get(), &body->GetGameObject())
        << "template-internal references point into the instance";
    EXPECT_EQ(body->GetGameObject().GetComponent<sceneload::Mover>()->label, "fat");
    GameObject& hat = dog->GetTransform().Find("Body/Hat")->GetGameObject();
    // The template has Hat inactive; the child entry turns it on, which is why "marker:Hat"
    // appears in the list below.
    EXPECT_TRUE(hat.ActiveInHierarchy());
    EXPECT_EQ(hat.GetTag(), "dog_2");

    // Markers (-1000) of the whole scene wake before any default-order component; inactive objects do not.
    EXPECT_EQ(Order::woken, (std::vector<std::string>{"marker:Dog (3)", "marker:Hat", "controller:Level"}));
    GameObject* sleeper = nullptr;
    s.ForEachObject([&](GameObject& g) {
        if (g.GetName() == "Sleeper") sleeper = &g;
    });
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->GetComponent<sceneload::Controller>()->IsEnabled());
    // Inactive at load, so Awake has not run; this matches the absence of "controller:Sleeper"
    // above.
    EXPECT_FALSE(sleeper->GetComponent<sceneload::Controller>()->HasAwoken());

    // A clone of a loaded object remaps what the file wired up.
    GameObject& copy = Instantiate(*dog);
    auto* cm = copy.GetComponent<sceneload::Mover>();
    EXPECT_EQ(cm->target.Get(), &copy.GetTransform().Find("Body")->GetGameObject());
    EXPECT_EQ(cm->settings.b, 4);
}

TEST_F(SceneLoad, ReplacingTheSceneDestroysOldObjectsAndKeepsSurvivors) {
    dir.Write("scenes/a.json",
              R"({"objects": [{"id": 1, "name": "A1", "components": [{"type": "Controller"}]},
                                              {"id": 2, "name": "Keeper", "components": [{"type": "Controller"}]}]})");
    dir.Write("scenes/b.json",
              R"({"objects": [{"id": 1, "name": "B1", "components": [{"type": "Controller"}]}]})");
    SceneManager::LoadScene("a");  // by name from the build list
    DontDestroyOnLoad(*GameObject::Find("Keeper"));
    // Removes the wake entries of A1 and Keeper, so the comparison below sees the second load
    // alone.
    Order::woken.clear();
    SceneManager::LoadScene(1);
    // The file has no "name" key, so the scene is named after the file, without directory and
    // extension.
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "b");
    // Old objects are destroyed before new ones wake. No "destroyed:Keeper" appears, because
    // DontDestroyOnLoad kept that object out of the replacement.
    EXPECT_EQ(Order::woken, (std::vector<std::string>{"destroyed:A1", "controller:B1"}));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("A1"), nullptr);
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
    // Two scenes give the valid indices 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(SceneManager::GetScenePathByBuildIndex(2), std::out_of_range);
    EXPECT_THROW(SceneManager::LoadScene("nowhere"), LoadError);
}

// Asks for a scene load from inside Update and logs what still happens to the component in the
// same frame.
struct Loader : Component {
    std::string next;
    static inline std::vector<std::string> events;
    void Update() override {
        if (!next.empty()) {
            SceneManager::LoadScene(next);
            // Reached only if LoadScene returns normally, so the entry shows that the call neither
            // throws nor stops the running Update.
            events.push_back("requested");
        }
    }
    void LateUpdate() override { events.push_back("late:" + SceneManager::GetActiveScene().GetName()); }
    void OnDestroy() override { events.push_back("destroyed"); }
};

TEST_F(SceneLoad, ALoadRequestedDuringAFrameTakesEffectBetweenFrames) {
    RegisterComponent<Loader>("Loader");
    dir.Write("scenes/a.json",
              R"({"objects": [{"id": 1, "name": "L", "components": [{"type": "Loader"}]}]})");
    dir.Write("scenes/b.json", R"({"objects": [{"id": 1, "name": "B1"}]})");
    SceneManager::LoadScene("scenes/a.json");
    GameObject::Find("L")->GetComponent<Loader>()->next = "scenes/b.json";
    Loader::events.clear();
    engine->RunFrame();
    // LateUpdate still sees scene a after the request, and destruction comes after it; by the time
    // RunFrame returns, b is active.
    EXPECT_EQ(Loader::events, (std::vector<std::string>{"requested", "late:a", "destroyed"}));
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "b");
}

TEST_F(SceneLoad, AsyncLoadBuildsOverSeveralFramesWithRisingProgress) {
    std::string objects;
    for (int i = 1; i <= 10; ++i)
        objects += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) +
                   R"(, "components": [{"type": "Controller"}]})";
    dir.Write("scenes/b.json", "{\"objects\": [" + objects + "]}");
    dir.Write("scenes/a.json", R"({"objects": [{"id": 1, "name": "old"}]})");
    SceneManager::LoadScene("scenes/a.json");
    // Ten objects at four a frame take three frames (4 + 4 + 2); with at least one more for
    // reading, four or more are expected.
    engine->GetSceneManager().objectsPerFrame = 4;
    auto op = SceneManager::LoadSceneAsync("scenes/b.json");
    EXPECT_FALSE(op->IsDone());
    std::vector<float> progress;
    int frames = 0;
    // The cap of 50 frames ends the loop if the load never finishes, so the IsDone check below
    // fails instead of the test hanging.
    while (!op->IsDone() && frames < 50) {
        // Checked before each frame: the old scene stays active until the new one is complete.
        EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "a");
        engine->RunFrame();
        progress.push_back(op->Progress());
        ++frames;
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_GE(frames, 4) << "10 objects, 4 per frame, plus reading";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "b");
    EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), 10u);

    // A failing asynchronous load ends done and failed; the scene stays.
    Log::SetStderrEnabled(false);
    auto bad = SceneManager::LoadSceneAsync("scenes/missing.json");
    engine->RunFrame();
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_NE(bad->Error().find("scenes/missing.json"), std::string::npos);
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "b");
}

TEST_F(SceneLoad, ResourcesLoadTemplatesByNameThatNeverWake) {
    dir.Write("resources/LoadingUI.json",
              R"({"objects": [{"id": 1, "name": "LoadingUI", "components": [{"type": "Controller"}]}]})");
    GameObject& proto = Resources::Load("LoadingUI");
    // Compares addresses, so the second load must return the cached object and not an equal copy.
    EXPECT_EQ(&Resources::Load("LoadingUI"), &proto) << "loaded once";
    EXPECT_FALSE(proto.GetComponent<sceneload::Controller>()->HasAwoken());
    // The clone wakes inside Instantiate, without a frame being run, although its source has not
    // woken.
    GameObject& live = Instantiate(proto);
    EXPECT_TRUE(live.GetComponent<sceneload::Controller>()->HasAwoken());
    // project.json does exist one level above resources, so this failure comes from the path
    // leaving the folder, not from an absent file. "Nope" covers the absent one.
    EXPECT_THROW(Resources::Load("../project"), LoadError);
    EXPECT_THROW(Resources::Load("Nope"), LoadError);
}

// Extends Transform, so an object can carry it in place of the plain one. A file may set its own
// fields beside the inherited ones, as Canvas does with size and position.
struct Rect : Transform {
    glm::vec2 size{100, 100};
    glm::vec2 pivot{0.5f, 0.5f};
};

TEST_F(SceneLoad, ATransformSubclassCanBeAnObjectsTransform) {
    RegisterComponent<Rect>("Rect").Field("size", &Rect::size).Field("pivot", &Rect::pivot);
    dir.Write("scenes/a.json", R"({"objects": [
      {"id": 1, "name": "Canvas", "transform": {"type": "Rect", "size": [540, 960], "position": [1, 0, 0]}},
      {"id": 2, "name": "Button", "parent": 1, "transform": {"type": "Rect", "pivot": [0, 1]}}]})");
    SceneManager::LoadScene("scenes/a.json");
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* rect = dynamic_cast<Rect*>(&canvas->GetTransform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->size, glm::vec2(540, 960));
    EXPECT_EQ(rect->GetLocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(canvas->GetComponent<Rect>(), rect);
    GameObject& copy = Instantiate(*canvas);
    auto* copyRect = dynamic_cast<Rect*>(&copy.GetTransform());
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->size, glm::vec2(540, 960));
    // Cloning must keep the subclass for children too. The pivot [0, 1] differs from the default
    // 0.5, so it shows that the value was copied.
    auto* child = dynamic_cast<Rect*>(&copy.GetTransform().GetChild(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->pivot, glm::vec2(0, 1));
    GameObject& made = GameObject::Create("made", TypeOf<Rect>());
    EXPECT_NE(dynamic_cast<Rect*>(&made.GetTransform()), nullptr);
}

// A long parent chain is parented in time linear in its length (it used to take quadratic time and hang on a
// fuzzed file); children listed before their parents, and siblings, keep their places.
TEST_F(SceneLoad, ALongParentChainLoadsWithChildrenInFileOrder) {
    // Leaf hangs below n20000, each later n<i> below n<i-1>, and n1 is the root. From n20000 to n1
    // are 19999 steps and Leaf adds one, so its depth equals kChain.
    constexpr int kChain = 20000;
    // Leaf comes first in the file while its parent ends the chain, so a parent id may refer to an
    // object described much later.
    std::string text = R"({"objects": [{"id": 0, "name": "Leaf", "parent": )" + std::to_string(kChain) + "}";
    for (int id = 1; id <= kChain; ++id)
        text += R"(, {"id": )" + std::to_string(id) + R"(, "name": "n)" + std::to_string(id) + "\"" +
                (id > 1 ? R"(, "parent": )" + std::to_string(id - 1) : std::string()) + "}";
    // Zero and negative ids are valid as long as they are unique. Both objects join n2 under n1 in
    // file order, although they come after the whole chain.
    text += R"(, {"id": -1, "name": "Second", "parent": 1}, {"id": -2, "name": "Third", "parent": 1}]})";
    dir.Write("scenes/chain.json", text);
    SceneManager::LoadScene("scenes/chain.json");
    Transform& root = GameObject::Find("n1")->GetTransform();
    ASSERT_EQ(root.GetChildCount(), 3u);
    EXPECT_EQ(root.GetChild(0).GetName(), "n2");
    EXPECT_EQ(root.GetChild(1).GetName(), "Second");
    EXPECT_EQ(root.GetChild(2).GetName(), "Third");
    int depth = 0;
    const Transform* t = &GameObject::Find("Leaf")->GetTransform();
    // Climbs in a loop rather than by recursion, so a depth of 20000 costs no stack. It ends at
    // the object without a parent.
    for (; t->GetParent(); t = t->GetParent()) ++depth;
    EXPECT_EQ(t, &root);
    EXPECT_EQ(depth, kChain);
}

// Broken files: each names the file, the place and the expectation, and leaves the running scene alone.
TEST_F(SceneLoad, BrokenFilesFailWithFilePointerAndExpectation) {
    dir.Write("scenes/a.json", R"({"objects": [{"id": 1, "name": "Survivor"}]})");
    SceneManager::LoadScene("scenes/a.json");
    // The three templates fail in different ways: self-inclusion, a wrong field type and a second
    // root. A scene that uses one gets an error naming the template, not the scene.
    dir.Write("templates/self.json", R"({"objects": [{"id": 1, "template": "templates/self.json"}]})");
    dir.Write("templates/broken.json",
              R"({"objects": [{"id": 1, "components": [{"type": "Mover", "speed": "x"}]}]})");
    dir.Write("templates/two_roots.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
    // One broken scene and the error it must give. The file is where the fault lies, which can be
    // a template the scene uses. The pointer is a JSON pointer into that file, empty when the
    // fault concerns the whole document.
    struct Case {
        const char* scene;
        const char* file;
        const char* pointer;
        const char* expected;  // a piece of the expectation text
    };
    // Indices in pointers count from 0. In the parent loop, 1 hangs below 3, 3 below 2 and 2 below
    // 1, and the error is placed at the first object listed. A wrong value inside "dir" is placed
    // at its element, /dir/1, while a wrong length is placed at the array itself.
    const Case cases[] = {
        {R"({"objects": [)", "scenes/bad.json", "", "well-formed JSON"},
        {R"([1, 2])", "scenes/bad.json", "", "an object"},
        {R"({"things": []})", "scenes/bad.json", "/things", "one of the keys"},
        {R"({"name": "x"})", "scenes/bad.json", "/objects", "array of objects"},
        {R"({"objects": [7]})", "scenes/bad.json", "/objects/0", "object description"},
        {R"({"objects": [{"name": "no id"}]})", "scenes/bad.json", "/objects/0/id", "integer id"},
        {R"({"objects": [{"id": 1}, {"id": 1}]})", "scenes/bad.json", "/objects/1/id", "no other object"},
        {R"({"objects": [{"id": -7}, {"id": 3, "parent": -7}, {"id": 9}, {"id": -7}]})", "scenes/bad.json",
         "/objects/3/id", "no other object"},
        {R"({"objects": [{"id": 1, "colour": 2}]})", "scenes/bad.json", "/objects/0/colour", "object keys"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Rocket"}]}]})", "scenes/bad.json",
         "/objects/0/components/0/type", "registered component type"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Transform"}]}]})", "scenes/bad.json",
         "/objects/0/components/0/type", "other than a transform"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "sped": 1}]}]})", "scenes/bad.json",
         "/objects/0/components/0/sped", "a field of Mover"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "speed": "fast"}]}]})", "scenes/bad.json",
         "/objects/0/components/0/speed", "a number"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "count": 1.5}]}]})", "scenes/bad.json",
         "/objects/0/components/0/count", "an integer"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "small": 256}]}]})", "scenes/bad.json",
         "/objects/0/components/0/small", "in range"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "kind": 3}]}]})", "scenes/bad.json",
         "/objects/0/components/0/kind", "an integer from 0 to 2"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "dir": [1, 2]}]}]})", "scenes/bad.json",
         "/objects/0/components/0/dir", "3 numbers"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "dir": [1, "y", 3]}]}]})",
         "scenes/bad.json", "/objects/0/components/0/dir/1", "a number"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "list": [1, true]}]}]})",
         "scenes/bad.json", "/objects/0/components/0/list/1", "an integer"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "settings": {"zzz": 1}}]}]})",
         "scenes/bad.json", "/objects/0/components/0/settings/zzz", "a field of"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "target": {"ref": 9}}]}]})",
         "scenes/bad.json", "/objects/0/components/0/target/ref", "id of an object"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "target": 5}]}]})", "scenes/bad.json",
         "/objects/0/components/0/target", "ref"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "peer": {"ref": 2}}]}, {"id": 2}]})",
         "scenes/bad.json", "/objects/0/components/0/peer", "Mover"},
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "prefab": {"asset": "templates/none.json"}}]}]})",
         "scenes/bad.json", "/objects/0/components/0/prefab/asset", "existing template"},
        {R"({"objects": [{"id": 1}, {"id": 2, "parent": 3}]})", "scenes/bad.json", "/objects/1/parent",
         "another object"},
        {R"({"objects": [{"id": 1, "parent": 1}]})", "scenes/bad.json", "/objects/0/parent",
         "other than the object"},
        {R"({"objects": [{"id": 1, "parent": 3}, {"id": 2, "parent": 1}, {"id": 3, "parent": 2}]})",
         "scenes/bad.json", "/objects/0/parent", "does not loop"},
        {R"({"objects": [{"id": 1, "tag": "Boss"}]})", "scenes/bad.json", "/objects/0/tag", "tag defined"},
        {R"({"objects": [{"id": 1, "layer": "Lava"}]})", "scenes/bad.json", "/objects/0/layer", "layer"},
        {R"({"objects": [{"id": 1, "layer": 32}]})", "scenes/bad.json", "/objects/0/layer", "0..31"},
        {R"({"objects": [{"id": 1, "transform": {"position": [0, 0]}}]})", "scenes/bad.json",
         "/objects/0/transform/position", "3 numbers"},
        {R"({"objects": [{"id": 1, "transform": {"type": "Mover"}}]})", "scenes/bad.json",
         "/objects/0/transform/type", "transform type"},
        {R"({"objects": [{"id": 1, "template": "templates/none.json"}]})", "scenes/bad.json",
         "/objects/0/template", "existing template"},
        {R"({"objects": [{"id": 1, "template": "../project.json"}]})", "scenes/bad.json",
         "/objects/0/template", "relative content path"},
        {R"({"objects": [{"id": 1, "template": "templates/self.json"}]})", "templates/self.json",
         "/objects/0/template", "does not include itself"},
        {R"({"objects": [{"id": 1, "template": "templates/broken.json"}]})", "templates/broken.json",
         "/objects/0/components/0/speed", "a number"},
        {R"({"objects": [{"id": 1, "template": "templates/two_roots.json"}]})", "templates/two_roots.json",
         "/objects", "exactly one object without a parent"},
        {R"({"objects": [{"id": 1, "template": "templates/dog.json", "overrides": {"Controller": {}}}]})",
         "scenes/bad.json", "/objects/0/overrides/Controller", "a component that"},
        {R"({"objects": [{"id": 1, "template": "templates/dog.json", "overrides": {"Mover": {"speed": []}}}]})",
         "scenes/bad.json", "/objects/0/overrides/Mover/speed", "a number"},
        {R"({"objects": [{"id": 1, "template": "templates/dog.json", "children": {"Tail": {"active": false}}}]})",
         "scenes/bad.json", "/objects/0/children/Tail", "path of an object inside"},
        {R"({"objects": [{"id": 1, "overrides": {}}]})", "scenes/bad.json", "/objects/0/overrides",
         "not a template instance"},
        // Beyond a float's range: converting such a double to float is undefined.
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "speed": -1e39}]}]})", "scenes/bad.json",
         "/objects/0/components/0/speed", "in the range of a float"},
        {R"({"objects": [{"id": 1, "transform": {"position": [0, 1e39, 0]}}]})", "scenes/bad.json",
         "/objects/0/transform/position/1", "in the range of a float"},
        // Beyond a double's range: the JSON library throws out_of_range, not parse_error.
        {R"({"objects": [{"id": 1, "components": [{"type": "Mover", "speed": 1e400}]}]})", "scenes/bad.json",
         "", "well-formed JSON"},
    };
    Log::SetStderrEnabled(false);
    for (const Case& c : cases) {
        dir.Write("scenes/bad.json", c.scene);
        const std::size_t before = SceneManager::GetActiveScene().ObjectCount();
        try {
            SceneManager::LoadScene("scenes/bad.json");
            // Reached only when the broken scene loads; the message gives its text, since all
            // cases share one file name.
            ADD_FAILURE() << "loaded: " << c.scene;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), c.file) << c.scene;
            EXPECT_EQ(e.Pointer(), c.pointer) << c.scene << "\n" << e.what();
            EXPECT_NE(e.Expected().find(c.expected), std::string::npos) << c.scene << "\n" << e.what();
        }
        // A failed load must leave the old scene active with the same objects, not an empty or
        // half-built one.
        EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "a") << c.scene;
        EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), before);
        EXPECT_NE(GameObject::Find("Survivor"), nullptr);
    }
    Log::SetStderrEnabled(true);
    // The failed loads freed what they had built: only the scene's object and the cached templates remain.
    engine->RunFrame();
    // The template dog.json loads well in the cases that misuse it, so it stays cached even though
    // the scenes around it fail.
    EXPECT_EQ(engine->GetAssets().TemplateCount(), 1u) << "only dog.json; broken templates are not kept";
    EXPECT_EQ(engine->GetLifecycle().Assets().ObjectCount(), 3u)
        << "dog.json's three objects, nothing half-built";
}

// Each template file instantiates the one before it ten times: t<k> has 1 + 10 * size(t<k-1>) objects, so a
// few small files would expand beyond memory. The bound is lowered so the test stays cheap.
TEST_F(SceneLoad, LoadsStopAtTheObjectBoundCountingWhatInstancesExpandTo) {
    dir.Write("scenes/a.json", R"({"objects": [{"id": 1, "name": "Survivor"}]})");
    SceneManager::LoadScene("scenes/a.json");
    dir.Write("templates/t0.json", R"({"objects": [{"id": 1}]})");
    // Sizes grow as 1, 11, 111, 1111 from t0 to t3. Object 1 is the root and ids 2 to 11 are the
    // ten instances below it, so the n-th instance sits at index n.
    for (int k = 1; k <= 3; ++k) {
        std::string t = R"({"objects": [{"id": 1})";
        for (int i = 2; i <= 11; ++i)
            t += R"(, {"id": )" + std::to_string(i) + R"(, "parent": 1, "template": "templates/t)" +
                 std::to_string(k - 1) + R"(.json"})";
        dir.Write("templates/t" + std::to_string(k) + ".json", t + "]}");
    }
    // Writes plain objects first and then instances, none with a parent. Ids start at 1 and
    // indices at 0, so two plain objects and nine instances put the last instance at /objects/10.
    const auto scene = [](int plain, int instances, const char* templ) {
        std::string s = R"({"objects": [)";
        for (int i = 1; i <= plain + instances; ++i) {
            if (i > 1) s += ", ";
            s += R"({"id": )" + std::to_string(i);
            if (i > plain) s += std::string(R"(, "template": ")") + templ + "\"";
            s += "}";
        }
        return s + "]}";
    };
    // A load of exactly 1000 passes: one plain object and nine t2 instances make 1 + 9 * 111 =
    // 1000. With two plain objects the ninth instance brings the count to 1001 and fails.
    engine->GetAssets().SetMaxObjectsPerLoad(1000);
    struct Case {
        std::string scene;
        const char* file;  // nullptr: loads
        const char* pointer;
        std::size_t objects;  // of the loaded scene
    };
    // t3 builds t2 (124 objects counting t1 and t0 built on the way), then clones t2 (111) per instance: the
    // eighth brings the count past 1000 before it is cloned. t0..t2 stay cached, so later loads count only
    // their clones.
    const Case cases[] = {
        {scene(0, 1, "templates/t3.json"), "templates/t3.json", "/objects/8", 0},
        {scene(1000, 0, ""), nullptr, "", 1000},
        {scene(1001, 0, ""), "scenes/bad.json", "/objects/1000", 0},
        {scene(2, 9, "templates/t2.json"), "scenes/bad.json", "/objects/10", 0},
        {scene(1, 9, "templates/t2.json"), nullptr, "", 1000},
        // t2 is cached now: 1 + 9 * 111 objects fit, the tenth instance does not.
        {scene(0, 1, "templates/t3.json"), "templates/t3.json", "/objects/10", 0},
    };
    Log::SetStderrEnabled(false);
    for (const Case& c : cases) {
        // Two of the cases load and replace the scene, so a.json is loaded anew each time; the
        // checks after a failure count on it being active with one object.
        SceneManager::LoadScene("scenes/a.json");
        dir.Write("scenes/bad.json", c.scene);
        try {
            SceneManager::LoadScene("scenes/bad.json");
            // Getting here means the load succeeded, so the case must have no file. The text is
            // cut to 200 characters because a scene here can list a thousand objects.
            EXPECT_EQ(c.file, nullptr) << c.scene.substr(0, 200);
            EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), c.objects);
        } catch (const LoadError& e) {
            ASSERT_NE(c.file, nullptr) << e.what();
            EXPECT_EQ(e.File(), c.file);
            EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
            EXPECT_NE(e.Expected().find("at most 1000 objects"), std::string::npos) << e.what();
            EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "a");
            EXPECT_EQ(SceneManager::GetActiveScene().ObjectCount(), 1u);
            EXPECT_NE(GameObject::Find("Survivor"), nullptr);
        }
    }
    Log::SetStderrEnabled(true);
    engine->RunFrame();
    EXPECT_EQ(engine->GetLifecycle().Assets().ObjectCount(), 1u + 11 + 111)
        << "t0..t2; the failed t3 left nothing behind";
}

}  // namespace sceneload
