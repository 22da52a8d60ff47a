/*
 * Checks how Instantiate copies a hierarchy and how Destroy takes one apart, with a new Engine for
 * each test. Small components declared between the tests act as probes: they note callbacks in
 * static lists or the shared trace, or destroy, clone, reparent or throw from inside a callback.
 * The static records outlive objects and engines, so tests clear them just before the step they
 * measure. Destroy only files a request, so a test runs a frame or calls FlushDestroyed before it
 * expects an object to be gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Ref.h"

using namespace engine;
using enginetest::Only;
using enginetest::Rec;
using enginetest::Trace;

namespace {

// One field of each kind a copy has to handle: plain values, references to an object, to its
// Transform and to another Link, and a list. A reference is redirected only when its target lies
// inside the copied hierarchy.
struct Link : Component {
    int number = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<Transform> targetTransform;
    Ref<Link> peer;
    std::vector<Ref<GameObject>> list;
    int unlisted = 0;  // not in the field table: not copied
};

// Logs names rather than addresses, which tells a clone's root from its template by the "(Clone)"
// suffix. The order -1000 makes it wake before Spawner at -500 when both wake together.
struct Waker : Component {
    static constexpr int kExecutionOrder = -1000;
    static inline std::vector<std::string> woken;
    void Awake() override { woken.push_back(GetGameObject().GetName()); }
};

// The engine is a member, so it is already running when the constructor body registers types and
// clears the records.
struct CloneDestroy : ::testing::Test {
    Engine engine{enginetest::TestConfig()};
    CloneDestroy() {
        // These strings are also the keys that GetField and SetField look up, so renaming one
        // breaks more than the copying.
        RegisterComponent<Link>("Link")
            .Field("number", &Link::number)
            .Field("label", &Link::label)
            .Field("target", &Link::target)
            .Field("targetTransform", &Link::targetTransform)
            .Field("peer", &Link::peer)
            .Field("list", &Link::list);
        RegisterComponent<Waker>("Waker");
        Trace().clear();
        Waker::woken.clear();
    }
};

TEST_F(CloneDestroy, CloneCopiesFieldsAndRemapsReferencesIntoTheCopy) {
    GameObject& outside = GameObject::Create("outside");
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetParent(&root.GetTransform());
    // Set after parenting, so the offset is relative to root and has to travel with the clone.
    child.GetTransform().SetLocalPosition({0, 1, 0});
    child.SetTag("Player");
    child.SetLayer(5);
    auto& rl = root.AddComponent<Link>();
    auto& cl = child.AddComponent<Link>();
    rl.number = 7;
    rl.label = "seven";
    rl.target = child;
    rl.targetTransform = child.GetTransform();
    rl.peer = cl;
    // One reference into the hierarchy, one out of it and one empty. All three must keep their
    // index in the copy.
    rl.list = {Ref<GameObject>(root), Ref<GameObject>(outside), Ref<GameObject>()};
    // A fresh Link holds 0 here, so a copy that reads 0 instead of 99 was built anew and filled
    // from the field table, not copied as a whole.
    rl.unlisted = 99;
    cl.target = outside;
    // The two links now point at each other. Whichever copy is filled first refers to the other
    // one, so references can only be redirected once both copies exist.
    cl.peer = rl;

    // glm::quat takes w first, so this is the identity rotation. The child's local (0, 1, 0) under
    // a root placed at (10, 0, 0) gives the world position (10, 1, 0) checked below.
    GameObject& copy = Instantiate(root, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.GetName(), "root(Clone)");
    ASSERT_EQ(copy.GetTransform().GetChildCount(), 1u);
    GameObject& copyChild = copy.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(copyChild.GetName(), "child");
    EXPECT_EQ(copyChild.GetTag(), "Player");
    EXPECT_EQ(copyChild.GetLayer(), 5);
    EXPECT_NEAR(copyChild.GetTransform().GetPosition().x, 10, 1e-5);
    EXPECT_NEAR(copyChild.GetTransform().GetPosition().y, 1, 1e-5);

    auto* crl = copy.GetComponent<Link>();
    auto* ccl = copyChild.GetComponent<Link>();
    ASSERT_NE(crl, nullptr);
    ASSERT_NE(ccl, nullptr);
    EXPECT_EQ(crl->number, 7);
    EXPECT_EQ(crl->label, "seven");
    EXPECT_EQ(crl->unlisted, 0);
    EXPECT_EQ(crl->target.Get(), &copyChild);
    EXPECT_EQ(crl->targetTransform.Get(), &copyChild.GetTransform());
    EXPECT_EQ(crl->peer.Get(), ccl);
    ASSERT_EQ(crl->list.size(), 3u);
    EXPECT_EQ(crl->list[0].Get(), &copy);
    EXPECT_EQ(crl->list[1].Get(), &outside) << "references leaving the copied hierarchy stay";
    EXPECT_FALSE(crl->list[2]);
    EXPECT_EQ(ccl->target.Get(), &outside);
    EXPECT_EQ(ccl->peer.Get(), crl);
    // The original is untouched.
    EXPECT_EQ(rl.peer.Get(), &cl);
    // Redirecting must write to the copies only; a mix-up would leave the template pointing into
    // its own clone.
    EXPECT_EQ(cl.peer.Get(), &rl);
}

TEST_F(CloneDestroy, ToolsReadAndWriteSingleFieldsThroughTheTable) {
    GameObject& go = GameObject::Create("go");
    auto& l = go.AddComponent<Link>();
    const ComponentType& t = l.GetType();
    t.SetField(l, "number", 42);
    t.SetField(l, "label", "from console");
    EXPECT_EQ(l.number, 42);
    EXPECT_EQ(t.GetField(l, "label"), "from console");
    // An empty reference reads as JSON null, and null is also accepted when writing, as the list
    // below shows.
    EXPECT_TRUE(t.GetField(l, "target").is_null());
    // The exception type tells the causes apart: out_of_range for a name missing from the table,
    // LoadError for a known field given a value it can't take.
    EXPECT_THROW(t.SetField(l, "nope", 1), std::out_of_range);
    EXPECT_THROW(t.SetField(l, "number", "x"), LoadError);
    EXPECT_THROW(t.SetField(l, "target", Json{{"ref", 1}}), LoadError);
    EXPECT_EQ(l.number, 42) << "a refused value changes nothing";
    // Stores one empty reference first, so the refused write has something to preserve. Its first
    // element is valid, and a setter that filled the list as it went would leave a changed list
    // behind.
    t.SetField(l, "list", Json::array({nullptr}));
    EXPECT_THROW(t.SetField(l, "list", Json::array({nullptr, 5})), LoadError);
    EXPECT_EQ(l.list.size(), 1u) << "nor does a list with one bad element";
}

TEST_F(CloneDestroy, EveryActiveObjectOfACloneWakesBeforeInstantiateReturns) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& bb = GameObject::Create("bb");
    a.GetTransform().SetParent(&root.GetTransform());
    b.GetTransform().SetParent(&root.GetTransform());
    bb.GetTransform().SetParent(&b.GetTransform());
    for (GameObject* g : {&root, &a, &b, &bb}) g->AddComponent<Waker>();
    // Switches off bb as well, through its parent, although bb stays active in itself.
    b.SetActive(false);
    // AddComponent on an active object wakes it at once, so the originals have already logged
    // their names.
    Waker::woken.clear();

    GameObject& copy = Instantiate(root);
    EXPECT_EQ(Waker::woken, (std::vector<std::string>{"root(Clone)", "a"}));
    // Children keep the order in which they were parented, so index 1 is the copy of b.
    GameObject& cb = copy.GetTransform().GetChild(1).GetGameObject();
    EXPECT_FALSE(cb.ActiveSelf());
    Waker::woken.clear();
    // First activation of this branch: the Awake calls skipped during cloning happen now, for b
    // and for bb below it.
    cb.SetActive(true);
    EXPECT_EQ(Waker::woken, (std::vector<std::string>{"b", "bb"}));

    // An inactive original yields an inactive clone that does not wake.
    Waker::woken.clear();
    root.SetActive(false);
    GameObject& sleeping = Instantiate(root);
    EXPECT_TRUE(Waker::woken.empty());
    EXPECT_FALSE(sleeping.ActiveSelf());
    sleeping.SetActive(true);
    EXPECT_EQ(Waker::woken.size(), 2u);  // root and a; b's copy is still inactive
}

// Throws from its constructor once `failAfter` more have been made (negative: never).
struct Fragile : Component {
    static inline int failAfter = -1;
    // The counter is shared by all instances. With failAfter at 1, the first construction lowers
    // it to 0 and the second throws. It then stays at 0 and each later construction throws too,
    // until the test sets it back to -1.
    Fragile() {
        if (failAfter == 0) throw std::runtime_error("Fragile: out of luck");
        if (failAfter > 0) --failAfter;
    }
};

// A component that cannot be made leaves no part of the clone behind: nothing in the scene, nothing leaked,
// no scratch buffer kept; the next clone of the same template is whole.
TEST_F(CloneDestroy, ACloneWhoseComponentThrowsIsUndoneWhole) {
    RegisterComponent<Fragile>("Fragile");
    // The failing component sits once on the clone's root and once on its last child, so the undo
    // is tried at both ends of the hierarchy.
    for (const char* fragileOn : {"root", "b"}) {
        SCOPED_TRACE(fragileOn);
        GameObject& root = GameObject::Create("root");
        GameObject& a = GameObject::Create("a");
        GameObject& b = GameObject::Create("b");
        a.GetTransform().SetParent(&root.GetTransform());
        b.GetTransform().SetParent(&root.GetTransform());
        for (GameObject* g : {&root, &a, &b}) g->AddComponent<Waker>();
        (std::string(fragileOn) == "root" ? root : b).AddComponent<Fragile>();
        Scene& scene = engine.GetLifecycle().ActiveScene();
        // Both baselines are taken once the template is complete. The scene count shows objects
        // left listed in the scene; the handle count also shows objects that left the scene but
        // were never freed.
        const std::size_t objects = scene.ObjectCount();
        const std::uint32_t live = HandleTable::LiveCount();
        Waker::woken.clear();

        Fragile::failAfter = 0;
        EXPECT_THROW(Instantiate(root), std::runtime_error);
        Fragile::failAfter = -1;
        EXPECT_EQ(scene.ObjectCount(), objects);
        EXPECT_EQ(HandleTable::LiveCount(), live) << "objects made on the way are freed";
        EXPECT_EQ(GameObject::Find("root(Clone)"), nullptr);
        EXPECT_EQ(root.GetTransform().GetChildCount(), 2u);
        // No Awake may run until the whole hierarchy is built; otherwise user code would have seen
        // objects that the undo then removes.
        EXPECT_TRUE(Waker::woken.empty());
        EXPECT_EQ(engine.GetLifecycle().ScratchDepth(), 0u);

        GameObject& copy = Instantiate(root);
        EXPECT_EQ(copy.GetTransform().GetChildCount(), 2u);
        // The three new objects are the copies of root, a and b.
        EXPECT_EQ(scene.ObjectCount(), objects + 3);
        EXPECT_EQ(Waker::woken, (std::vector<std::string>{"root(Clone)", "a", "b"}));
        Destroy(copy);
        Destroy(root);
        // Empties the scene without running a frame. A copy left over from the first round would
        // make the search for "root(Clone)" succeed in the second.
        engine.GetLifecycle().FlushDestroyed();
    }
}

// Awake that clones another template and switches a sibling off: nested wakes use their own buffers, and a
// sibling deactivated before its turn does not wake.
struct Spawner : Component {
    // Falls between Waker at -1000 and the Rec at 1000, so one sibling has already woken and the
    // other hasn't when this Awake switches both off.
    static constexpr int kExecutionOrder = -500;
    static inline GameObject* spawnTemplate = nullptr;
    static inline std::vector<std::string> spawned;
    void Awake() override {
        for (const char* name : {"sleepy", "late"})
            if (Transform* sib =
                    GetTransform().GetParent() ? GetTransform().GetParent()->Find(name) : nullptr)
                sib->GetGameObject().SetActive(false);
        if (spawnTemplate) {
            GameObject* t = spawnTemplate;
            // Cleared before the call, because Instantiate runs Awake on an active clone before it
            // returns. A template holding a Spawner would otherwise clone itself without end.
            spawnTemplate = nullptr;  // once
            spawned.push_back(Instantiate(*t).GetName());
        }
    }
};

TEST_F(CloneDestroy, WakingACloneMayCloneAndDeactivate) {
    RegisterComponent<Spawner>("Spawner");
    GameObject& other = GameObject::Create("other");
    other.AddComponent<Waker>();
    // The Waker has already logged "other" by now; the lists are cleared further down for that
    // reason.
    other.SetActive(false);
    GameObject& root = GameObject::Create("root");
    root.SetActive(false);  // the template itself never wakes
    GameObject& spawner = GameObject::Create("spawner");
    GameObject& sleepy = GameObject::Create("sleepy");
    spawner.GetTransform().SetParent(&root.GetTransform());
    sleepy.GetTransform().SetParent(&root.GetTransform());
    spawner.AddComponent<Spawner>();
    sleepy.AddComponent<Waker>();  // -1000: wakes before the spawner (-500) switches it off
    GameObject& late = GameObject::Create("late");
    late.GetTransform().SetParent(&root.GetTransform());
    late.AddComponent<Rec<1000, 'L'>>();  // switched off before its turn: does not wake
    // The template must be active when the spawner clones it, or its copy would not wake inside
    // the nested Instantiate.
    other.SetActive(true);
    Trace().clear();
    Waker::woken.clear();
    Spawner::spawned.clear();
    Spawner::spawnTemplate = &other;
    GameObject& copy = Instantiate(root);
    // The clone of an inactive root is inactive, so the waking under test starts here and not in
    // Instantiate.
    copy.SetActive(true);
    // Sleepy logs first at -1000. The spawner then runs at -500, switches both siblings off and
    // clones other, whose Waker logs before the outer round goes on to skip late.
    EXPECT_EQ(Waker::woken, (std::vector<std::string>{"sleepy", "other(Clone)"}));
    EXPECT_EQ(Spawner::spawned, (std::vector<std::string>{"other(Clone)"}));
    EXPECT_FALSE(copy.GetTransform().Find("sleepy")->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Trace().empty()) << "the late sibling was switched off before its turn";
}

// Holds its victim through a Ref, so once the object is freed Get returns null and Update does
// nothing in later frames.
struct Destroyer : Component {
    Ref<GameObject> victim;
    bool sawVictimInUpdate = false;
    void Update() override {
        if (GameObject* v = victim.Get()) {
            sawVictimInUpdate = true;
            Destroy(*v);
            Destroy(*v);  // twice is harmless
        }
    }
};

// The results are static because the component itself is gone by the time the test reads them.
struct Watcher : Component {
    Ref<GameObject> other;
    static inline int destroyed = 0;
    static inline bool otherReadable = false;
    void OnDestroy() override {
        ++destroyed;
        if (other) otherReadable = !other->GetName().empty();
    }
};

TEST_F(CloneDestroy, DestructionTakesEffectAtTheEndOfTheFrameChildrenIncluded) {
    GameObject& killer = GameObject::Create("killer");
    GameObject& victim = GameObject::Create("victim");
    GameObject& kid = GameObject::Create("kid");
    kid.GetTransform().SetParent(&victim.GetTransform());
    auto& d = killer.AddComponent<Destroyer>();
    d.victim = victim;
    victim.AddComponent<Rec<0, 'V'>>();
    kid.AddComponent<Rec<0, 'K'>>();
    Ref<GameObject> kidRef = kid;
    // Component handles are checked apart from object handles; both must read empty after the
    // frame.
    Ref<Component> kidComp = *kid.GetComponent<Rec<0, 'K'>>();
    Trace().clear();

    engine.RunFrame();
    EXPECT_TRUE(d.sawVictimInUpdate);
    EXPECT_FALSE(d.victim);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(kidComp);
    // The parent's OnDestroy comes before its child's.
    EXPECT_EQ(Only("OnDestroy"), (std::vector<std::string>{"OnDestroy:V", "OnDestroy:K"}));
    // Both objects' LateUpdate still ran in the frame of the request: destruction waits for the frame's end.
    EXPECT_EQ(Only("LateUpdate").size(), 2u);
    // Disable callbacks come before destroy callbacks.
    EXPECT_EQ(Only("OnDisable").size(), 2u);
    // Only killer is left; kid was never asked for by name and went with its parent.
    EXPECT_EQ(engine.GetLifecycle().ActiveScene().ObjectCount(), 1u);
}

TEST_F(CloneDestroy, DestroyCallbacksRunOnceAndCannotSeeFreedObjects) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    auto& wa = a.AddComponent<Watcher>();
    auto& wb = b.AddComponent<Watcher>();
    wa.other = b;
    wb.other = a;
    Watcher::destroyed = 0;
    Destroy(a);
    Destroy(b);
    // Five objects' worth of requests would be wrong here: two objects are named four times in
    // all, and each Watcher may still get OnDestroy just once.
    Destroy(wa);  // the component and its object both asked for
    Destroy(a);
    engine.RunFrame();
    EXPECT_EQ(Watcher::destroyed, 2);
    // At least one callback found the other object through its Ref and could still read its name.
    EXPECT_TRUE(Watcher::otherReadable);
    EXPECT_EQ(engine.GetLifecycle().ActiveScene().ObjectCount(), 0u);
}

// Changes the hierarchy and files a new request while a destruction is already under way, the two
// ways in which more objects can be drawn in.
struct Adopter : Component {
    Ref<GameObject> adoptee;  // put under this object while it is destroyed
    Ref<GameObject> alsoKill;
    void OnDestroy() override {
        if (adoptee) adoptee->GetTransform().SetParent(&GetTransform());
        if (alsoKill) Destroy(*alsoKill);
    }
};

TEST_F(CloneDestroy, ObjectsDrawnIntoADestructionFromItsCallbacksGoInTheSameFrame) {
    GameObject& dying = GameObject::Create("dying");
    GameObject& adopted = GameObject::Create("adopted");
    GameObject& chained = GameObject::Create("chained");
    adopted.AddComponent<Rec<0, 'P'>>();
    chained.AddComponent<Rec<0, 'Q'>>();
    auto& a = dying.AddComponent<Adopter>();
    a.adoptee = adopted;
    a.alsoKill = chained;
    Ref<GameObject> ra = adopted, rc = chained;
    Trace().clear();
    Destroy(dying);
    engine.RunFrame();
    EXPECT_FALSE(ra) << "a child given to a dying object dies with it, instead of keeping a freed parent";
    EXPECT_FALSE(rc);
    // The two entries come from P on the adopted object and Q on the chained one; Adopter writes
    // nothing to the trace.
    EXPECT_EQ(Only("OnDestroy").size(), 2u);
    EXPECT_EQ(engine.GetLifecycle().ActiveScene().ObjectCount(), 0u);
}

TEST_F(CloneDestroy, DestroyingAComponentKeepsItsObject) {
    using R = Rec<0, 'R'>;
    GameObject& a = GameObject::Create("a");
    auto& r = a.AddComponent<R>();
    Destroy(r);
    Destroy(a.GetTransform());  // refused, logged
    engine.RunFrame();
    EXPECT_EQ(a.GetComponent<R>(), nullptr);
    // The one component left is the Transform, whose removal was refused.
    EXPECT_EQ(a.ComponentCount(), 1u);
    EXPECT_EQ(Only("OnDestroy:R").size(), 1u);
    EXPECT_EQ(Only("Update:R").size(), 1u) << "the frame of the request still runs it";
    engine.RunFrame();
    EXPECT_EQ(Only("Update:R").size(), 1u);
}

TEST_F(CloneDestroy, SurvivorsStayWhenTheActiveSceneIsReplaced) {
    GameObject& keep = GameObject::Create("keep");
    GameObject& keepChild = GameObject::Create("keepChild");
    keepChild.GetTransform().SetParent(&keep.GetTransform());
    GameObject& drop = GameObject::Create("drop");
    drop.AddComponent<Rec<0, 'X'>>();
    keepChild.AddComponent<Rec<0, 'S'>>();
    DontDestroyOnLoad(keepChild);  // the whole hierarchy goes
    // The plain reference to drop dangles once its scene is replaced, so the outcome is read
    // through handles.
    Ref<GameObject> k = keep, kc = keepChild, dr = drop;
    // Takes effect within the call: drop is destroyed without a frame being run.
    engine.GetLifecycle().ReplaceActiveScene(std::make_unique<Scene>("next", "", -1));
    EXPECT_TRUE(k);
    EXPECT_TRUE(kc);
    EXPECT_FALSE(dr);
    EXPECT_EQ(Only("OnDestroy"), (std::vector<std::string>{"OnDestroy:X"}));
    // Find also searches the survivors' scene, not just the active one.
    EXPECT_EQ(GameObject::Find("keepChild"), &keepChild);
    EXPECT_EQ(keep.GetScene(), &engine.GetLifecycle().Survivors());
}

struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(CloneDestroy, AnExceptionInOneCallbackIsLoggedAndTheLoopGoesOn) {
    std::vector<std::string> errors;
    // The handler writes to a local vector by reference, so it has to be unsubscribed before the
    // test returns.
    const auto sub = Log::Subscribe([&](LogLevel level, std::string_view msg) {
        if (level == LogLevel::Exception) errors.emplace_back(msg);
    });
    Log::SetStderrEnabled(false);
    GameObject& bad = GameObject::Create("bad object");
    RegisterComponent<Thrower>("Thrower");
    bad.AddComponent<Thrower>();
    GameObject& good = GameObject::Create("good");
    good.AddComponent<Rec<0, 'G'>>();
    Trace().clear();
    engine.RunFrame();
    engine.RunFrame();
    Log::SetStderrEnabled(true);
    Log::Unsubscribe(sub);
    EXPECT_EQ(Only("Update:G").size(), 2u);
    // One entry per frame: a component that throws stays in the loop and is called again in the
    // next frame.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Thrower"), std::string::npos);
    EXPECT_NE(errors[0].find("bad object"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_NE(errors[0].find("Update"), std::string::npos);
}

}  // namespace
