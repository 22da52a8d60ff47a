#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/GameObject.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTestConfig.h"

namespace {

using namespace engine;

// A component that keeps what its object heard.
struct ContactLog : Component, CollisionListener {
    struct Entry {
        Ref<Collider> other;
        Ref<Collider> self;
        Ref<Rigidbody> otherBody;
        glm::vec3 normal{0.0f};
        std::size_t points = 0;
    };
    std::vector<Entry> enters, exits;
    int stays = 0;
    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(
            {c.collider, c.thisCollider, c.rigidbody, c.GetContact(0).normal, c.GetContactCount()});
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override {
        exits.push_back({c.collider, c.thisCollider, {}, {}, 0});
    }
};

EngineConfig Headless() {
    EngineConfig c = enginetest::TestConfig(0.02f);  // one physics step per frame
    c.headless = true;
    return c;
}

struct PhysicsScene : ::testing::Test {
    Engine engine{Headless()};
    PhysicsSubsystem physics;
    PhysicsScene() { engine.AddSubsystem(physics); }
    ~PhysicsScene() override { engine.RemoveSubsystem(physics); }

    BoxCollider& StaticBox(const char* name, glm::vec3 at, glm::vec3 size) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
};

TEST_F(PhysicsScene, TwoBodiesCollideAndBothObjectsHearIt) {
    BoxCollider& floor = StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    ContactLog& floorLog = floor.GetGameObject().AddComponent<ContactLog>();

    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 2, 0});
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    SphereCollider& sphere = ball.AddComponent<SphereCollider>();
    ContactLog& ballLog = ball.AddComponent<ContactLog>();
    EXPECT_EQ(sphere.GetAttachedRigidbody(), &body);

    GameObject& crate = GameObject::Create("Crate");
    crate.GetTransform().SetPosition({0, 3.5f, 0});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    ContactLog& crateLog = crate.AddComponent<ContactLog>();

    engine.Run(150);  // three seconds: the ball lands, the crate lands on the ball

    // The dynamic body moved its transform.
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.05f);
    ASSERT_EQ(ballLog.enters.size(), 2u);
    EXPECT_EQ(ballLog.enters[0].other.Get(), &floor);
    EXPECT_EQ(ballLog.enters[0].self.Get(), &sphere);
    EXPECT_EQ(ballLog.enters[0].otherBody.Get(), nullptr);
    EXPECT_NEAR(glm::distance(ballLog.enters[0].normal, glm::vec3(0, 1, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(ballLog.enters[1].other->GetGameObject().GetName(), "Crate");
    EXPECT_NEAR(glm::distance(ballLog.enters[1].normal, glm::vec3(0, -1, 0)), 0.0f, 1e-2f);
    EXPECT_GT(ballLog.stays, 0);

    ASSERT_EQ(crateLog.enters.size(), 1u);
    EXPECT_EQ(crateLog.enters[0].otherBody.Get(), &body);
    ASSERT_EQ(floorLog.enters.size(), 1u);
    EXPECT_EQ(floorLog.enters[0].other.Get(), &sphere);
    EXPECT_NEAR(glm::distance(floorLog.enters[0].normal, glm::vec3(0, -1, 0)), 0.0f, 1e-3f);
}

// A resting dog is kinematic and moved by its transform; its collider sits on a child object.
TEST_F(PhysicsScene, KinematicDogMovedByItsTransformHitsAWall) {
    BoxCollider& wall = StaticBox("Wall", {0, 0.5f, 4}, {4, 1, 1});
    GameObject& dog = GameObject::Create("Dog");
    Rigidbody& body = dog.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    ContactLog& log = dog.AddComponent<ContactLog>();  // on the body's object, not the collider's
    GameObject& bodyPart = GameObject::Create("body");
    bodyPart.GetTransform().SetParent(&dog.GetTransform(), false);
    bodyPart.GetTransform().SetLocalPosition({0, 0.5f, 0});
    BoxCollider& collider = bodyPart.AddComponent<BoxCollider>();
    EXPECT_EQ(collider.GetAttachedRigidbody(), &body);

    const glm::vec3 walk(0, 0, 1);
    for (int i = 0; i < 100 && log.enters.empty(); ++i) {
        dog.GetTransform().Translate(walk * 0.05f);  // code sets the position each frame
        engine.RunFrame();
    }
    ASSERT_EQ(log.enters.size(), 1u);
    EXPECT_EQ(log.enters[0].other.Get(), &wall);
    EXPECT_EQ(log.enters[0].self.Get(), &collider);
    const float angle = glm::degrees(std::acos(glm::dot(walk, log.enters[0].normal)));
    EXPECT_GT(angle, 92.0f);
    // It is not pushed back: kinematic.
    const glm::vec3 at = dog.GetTransform().GetPosition();
    engine.RunFrame();
    EXPECT_EQ(dog.GetTransform().GetPosition(), at);

    // Made dynamic and walked off by velocity, the contact ends and the body drives the transform.
    body.SetIsKinematic(false);
    body.SetVelocity(-walk);
    for (int i = 0; i < 20; ++i) engine.RunFrame();
    EXPECT_EQ(log.exits.size(), 1u);
    EXPECT_LT(dog.GetTransform().GetPosition().z, at.z - 0.3f);
}

TEST_F(PhysicsScene, QueriesAnswerWithComponents) {
    BoxCollider& near = StaticBox("Near", {0, 0, 5}, {1, 1, 1});
    BoxCollider& far = StaticBox("Far", {0, 0, 10}, {1, 1, 1});
    far.GetGameObject().SetLayer(5);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_EQ(hit.transform, &near.GetTransform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1u << 5));
    EXPECT_EQ(hit.collider, &far);  // the layer change was picked up without a step

    // Moving an object moves its collider for the next query.
    near.GetTransform().SetPosition({0, 0, 2});
    const std::vector<RaycastHit> all = Physics::SphereCastAll({0, 0, 0}, 0.15f, {0, 0, 1}, 100.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, &near);
    EXPECT_NEAR(all[0].distance, 1.35f, 1e-4f);
    EXPECT_EQ(all[1].collider, &far);
    std::array<RaycastHit, 1> first;
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.15f, {0, 0, 1}, first, 100.0f), 1);
    EXPECT_EQ(first[0].collider, &near);

    std::array<Collider*, 4> found{};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 6}, {0.5f, 0.5f, 4.5f}, found), 2);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 6}, {0.5f, 0.5f, 4.5f}, glm::quat(1, 0, 0, 0), 1u << 5),
              std::vector<Collider*>{&far});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 2}, 0.1f), std::vector<Collider*>{&near});

    // Disabled colliders are gone from queries; enabled again, they are back.
    near.SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, &far);
    near.SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, &near);

    // Mesh colliders: triangles from their owner, triangle index in the hit.
    GameObject& wall = GameObject::Create("MeshWall");
    wall.GetTransform().SetPosition({0, 0, -5});
    MeshCollider& mesh = wall.AddComponent<MeshCollider>();
    EXPECT_FALSE(mesh.HasMesh());
    const std::vector<glm::vec3> verts = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    const std::vector<std::uint32_t> tris = {0, 1, 2, 0, 2, 3};
    mesh.SetMesh(verts, tris);
    ASSERT_TRUE(Physics::Raycast({-1, 1.5f, 0}, {0, 0, -1}, hit, 100.0f));
    EXPECT_EQ(hit.collider, &mesh);
    EXPECT_EQ(hit.triangleIndex, 1);
    const std::vector<std::uint32_t> bad = {0, 1, 9};
    EXPECT_THROW(mesh.SetMesh(verts, bad), std::out_of_range);
    EXPECT_EQ(mesh.Indices(), tris);
}

// Whatever moves a collider's object or any of its ancestors reaches the world by the next query and
// step: for static colliders, bodies, colliders on a body's children and ones moved out from under it.
TEST_F(PhysicsScene, MovesOfAncestorsReachTheWorld) {
    GameObject& board = GameObject::Create("Board");
    GameObject& row = GameObject::Create("Row");
    GameObject& elsewhere = GameObject::Create("Elsewhere");
    elsewhere.GetTransform().SetPosition({0, 20, 0});
    row.GetTransform().SetParent(&board.GetTransform(), false);
    BoxCollider& post = StaticBox("Post", {0, 0, 0}, {1, 1, 1});
    post.GetTransform().SetParent(&row.GetTransform(), false);
    post.GetTransform().SetLocalPosition({0, 0, 5});
    GameObject& dog = GameObject::Create("Dog");
    dog.GetTransform().SetParent(&row.GetTransform(), false);
    dog.GetTransform().SetLocalPosition({-6, 0, 0});
    dog.AddComponent<Rigidbody>().isKinematic = true;
    BoxCollider& dogBox = dog.AddComponent<BoxCollider>();
    dogBox.SetSize({0.5f, 0.5f, 0.5f});
    GameObject& nose = GameObject::Create("Nose");
    nose.GetTransform().SetParent(&dog.GetTransform(), false);
    nose.GetTransform().SetLocalPosition({0, 0, 2});
    SphereCollider& noseBall = nose.AddComponent<SphereCollider>();
    noseBall.SetRadius(0.3f);
    ASSERT_EQ(noseBall.GetAttachedRigidbody(), dog.GetComponent<Rigidbody>());

    const auto expectAt = [](Collider& c) {
        EXPECT_EQ(Physics::OverlapSphere(c.GetTransform().GetPosition(), 0.05f), std::vector<Collider*>{&c})
            << c.GetGameObject().GetName();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"board moved",
         [&] {
             board.GetTransform().SetPosition({0, 0, 3});
         }},
        {"board turned",
         [&] {
             board.GetTransform().SetEulerAngles({0, 90, 0});
         }},
        {"row scaled",
         [&] {
             row.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"row under another parent", [&] { row.GetTransform().SetParent(&elsewhere.GetTransform(), false); }},
        {"nose moved on its body",
         [&] {
             nose.GetTransform().SetLocalPosition({0, 3, 0});
         }},
        {"dog stepped",
         [&] {
             dog.GetTransform().Translate({4, 0, 0});
         }},
        // Still attached to the dog's body, but no longer below it: the dog's moves count now.
        {"nose away from its dog", [&] { nose.GetTransform().SetParent(&elsewhere.GetTransform()); }},
        {"dog stepped again",
         [&] {
             dog.GetTransform().Translate({0, 0, 4});
         }},
    };
    const std::vector<Collider*> all = {&post, &noseBall, &dogBox};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (Collider* collider : all) expectAt(*collider);
        engine.Run(1);
        for (Collider* collider : all) expectAt(*collider);
    }
    // The body goes while the nose is away from it: both colliders stay behind, static, and the nose
    // follows its own transform from now on.
    Destroy(*dog.GetComponent<Rigidbody>());
    engine.Run(1);
    EXPECT_EQ(noseBall.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(dogBox.GetAttachedRigidbody(), nullptr);
    elsewhere.GetTransform().Translate({5, 0, 0});
    engine.Run(1);
    for (Collider* collider : all) expectAt(*collider);
}

TEST_F(PhysicsScene, BoxCollider2DFindsItsObject) {
    GameObject& button = GameObject::Create("Button");
    button.GetTransform().SetPosition({3, 4, 0});
    BoxCollider2D& box = button.AddComponent<BoxCollider2D>();
    box.SetSize({2, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 4.4f}), &box);
    EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 4.0f}), nullptr);
    button.GetTransform().SetPosition({10, 4, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({10.5f, 4.0f}), &box);
    EXPECT_EQ(&Physics2D::OverlapPoint({10.5f, 4.0f})->GetGameObject(), &button);
}

TEST_F(PhysicsScene, ComponentTypesAreNamedWithTheirFields) {
    struct Want {
        const char* type;
        std::vector<const char*> fields;
    };
    const std::vector<Want> wanted = {
        {"Rigidbody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotation", "constraints"}},
        {"BoxCollider", {"center", "size"}},
        {"SphereCollider", {"center", "radius"}},
        {"CapsuleCollider", {"center", "radius", "height", "direction"}},
        {"MeshCollider", {"center"}},
        {"BoxCollider2D", {"offset", "size"}},
    };
    for (const Want& w : wanted) {
        SCOPED_TRACE(w.type);
        const ComponentType* type = ComponentRegistry::Instance().Find(w.type);
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->CanCreate());
        for (const char* f : w.fields) EXPECT_NE(type->Fields().Find(f), nullptr) << f;
    }
    EXPECT_FALSE(ComponentRegistry::Instance().Find("Collider")->CanCreate());

    // A clone of a body with its collider is a body with its collider.
    GameObject& original = GameObject::Create("Dog");
    Rigidbody& rb = original.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    original.AddComponent<CapsuleCollider>().radius = 0.25f;
    GameObject& copy = Instantiate(original, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy.GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(copy.GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_NE(copy.GetComponent<Rigidbody>()->GetBodyId(), BodyId::None);
    EXPECT_EQ(copy.GetComponent<CapsuleCollider>()->GetAttachedRigidbody(), copy.GetComponent<Rigidbody>());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit, 100.0f));
    EXPECT_EQ(hit.collider, copy.GetComponent<CapsuleCollider>());
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);  // radius 0.25 copied, height 2
}

}  // namespace

namespace {

using namespace engine;

// Fields written directly (by code right after AddComponent, by the developer console) apply at the next
// step or query, as the setters do at once.
TEST(PhysicsFields, DirectWritesApplyAtTheNextStepOrQuery) {
    EngineConfig config = Headless();
    Engine engine{config};
    PhysicsSubsystem physics;
    engine.AddSubsystem(physics);

    GameObject& dog = GameObject::Create("Dog");
    dog.GetTransform().SetPosition({0, 3, 0});
    Rigidbody& body = dog.AddComponent<Rigidbody>();  // wakes as a dynamic body with gravity
    body.isKinematic = true;
    BoxCollider& box = dog.AddComponent<BoxCollider>();
    box.size = {4, 1, 1};
    engine.Run(10);
    EXPECT_TRUE(physics.World().IsKinematic(body.GetBodyId()));
    EXPECT_EQ(dog.GetTransform().GetPosition(), glm::vec3(0, 3, 0));  // never fell
    EXPECT_TRUE(Physics::Raycast({1.8f, 10, 0}, {0, -1, 0}, 100.0f));

    // Scale is part of the shape.
    dog.GetTransform().SetLocalScale({0.5f, 1, 1});
    EXPECT_FALSE(Physics::Raycast({1.8f, 10, 0}, {0, -1, 0}, 100.0f));
    EXPECT_TRUE(Physics::Raycast({0.9f, 10, 0}, {0, -1, 0}, 100.0f));

    body.isKinematic = false;
    body.useGravity = true;
    engine.Run(10);
    EXPECT_FALSE(physics.World().IsKinematic(body.GetBodyId()));
    EXPECT_LT(dog.GetTransform().GetPosition().y, 3.0f);
    EXPECT_THROW(body.SetMass(0), std::invalid_argument);
    engine.RemoveSubsystem(physics);
}

}  // namespace

namespace {

using namespace engine;

struct FileContext final : LoadContext {
    std::string file = "scenes/board.json";
    const std::string& File() const override { return file; }
    GameObject* ResolveObject(const Json&, const JsonPath&) override { return nullptr; }
};

// What a scene file does: name the type, then set its fields from JSON.
TEST(PhysicsFields, SceneFileFieldsReachTheWorld) {
    Engine engine{Headless()};
    PhysicsSubsystem physics;
    engine.AddSubsystem(physics);
    FileContext ctx;
    const JsonPath root;

    GameObject& go = GameObject::Create("Crate");
    const ComponentType* rbType = ComponentRegistry::Instance().Find("Rigidbody");
    const ComponentType* boxType = ComponentRegistry::Instance().Find("BoxCollider");
    ASSERT_TRUE(rbType && boxType);
    Component& rb = go.AddComponent(*rbType);
    rbType->Fields().FromJsonObject(
        rbType->FieldOwner(rb), Json::parse(R"({"isKinematic": true, "mass": 2})"), root, ctx, "Rigidbody");
    Component& box = go.AddComponent(*boxType);
    boxType->Fields().FromJsonObject(boxType->FieldOwner(box),
                                     Json::parse(R"({"center": [0, 1, 0], "size": [2, 2, 2]})"), root, ctx,
                                     "BoxCollider");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);  // top of a 2-unit box centred 1 up
    engine.RunFrame();
    EXPECT_TRUE(static_cast<Rigidbody&>(rb).IsKinematic());
    EXPECT_EQ(go.GetTransform().GetPosition(), glm::vec3(0.0f));

    // A misspelt field is a load error that names the file.
    try {
        boxType->Fields().FromJsonObject(boxType->FieldOwner(box), Json::parse(R"({"sise": [1, 1, 1]})"),
                                         root, ctx, "BoxCollider");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("scenes/board.json"), std::string::npos) << e.what();
    }
    engine.RemoveSubsystem(physics);
}

}  // namespace

namespace {

using namespace engine;

// What a listener does to its transform stays done: bodies are written back before contacts are delivered.
struct JumpOnHit : Component, CollisionListener {
    glm::vec3 seenAt{0.0f};
    int hits = 0;
    void OnCollisionEnter(const Collision&) override {
        ++hits;
        seenAt = GetTransform().GetPosition();
        GetTransform().SetPosition({5, 3, 0});
        GetGameObject().GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    }
};

TEST(PhysicsFields, ListenersSeeAndKeepTheirTransforms) {
    Engine engine{Headless()};
    PhysicsSubsystem physics;
    engine.AddSubsystem(physics);
    GameObject& floor = GameObject::Create("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({4, 1, 4});
    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 1, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    JumpOnHit& jump = ball.AddComponent<JumpOnHit>();
    for (int i = 0; i < 100 && jump.hits == 0; ++i) engine.RunFrame();
    ASSERT_EQ(jump.hits, 1);
    EXPECT_NEAR(jump.seenAt.y, 0.5f, 0.05f);  // where the body touched, not where it was a step before
    EXPECT_EQ(ball.GetTransform().GetPosition(), glm::vec3(5, 3, 0));
    engine.RunFrame();  // and the body was moved there: it falls from (5, 3, 0) with no floor below
    EXPECT_NEAR(ball.GetTransform().GetPosition().x, 5.0f, 1e-4f);
    EXPECT_LT(ball.GetTransform().GetPosition().y, 3.0f);
    engine.RemoveSubsystem(physics);
}

}  // namespace

namespace {

using namespace engine;

// Its own type, so that its registered name is the one the file uses.
struct FileLog : ContactLog {};

// The whole path: a scene file names the physics types, the headless engine runs it, the objects hear
// their contact.
TEST(PhysicsSceneFile, TwoBodiesInAHeadlessSceneReportTheirContact) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pawpath_physics_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "drop.json") << R"({"name": "Drop", "objects": [
      {"id": 1, "name": "Crate",
       "transform": {"position": [0, 0, 0]},
       "components": [{"type": "Rigidbody", "isKinematic": true},
                      {"type": "BoxCollider", "size": [2, 1, 2]},
                      {"type": "FileLog"}]},
      {"id": 2, "name": "Ball",
       "transform": {"position": [0, 3, 0]},
       "components": [{"type": "Rigidbody", "mass": 0.5, "freezeRotation": true},
                      {"type": "FileLog"}]},
      {"id": 3, "name": "Shape", "parent": 2, "layer": "Water",
       "components": [{"type": "SphereCollider", "radius": 0.25}]}
    ]})";
    EngineConfig config = Headless();
    config.contentRoot = root;
    {
        Engine engine{config};
        PhysicsSubsystem physics;
        engine.AddSubsystem(physics);
        RegisterComponent<FileLog>("FileLog");
        SceneManager::LoadScene("scenes/drop.json");
        GameObject* crate = GameObject::Find("Crate");
        GameObject* ball = GameObject::Find("Ball");
        ASSERT_TRUE(crate && ball);
        engine.Run(100);

        const ContactLog& ballLog = *ball->GetComponent<FileLog>();
        ASSERT_EQ(ballLog.enters.size(), 1u);  // heard on the body's object, from the child's collider
        EXPECT_EQ(ballLog.enters[0].other.Get(), crate->GetComponent<BoxCollider>());
        EXPECT_EQ(ballLog.enters[0].otherBody.Get(), crate->GetComponent<Rigidbody>());
        EXPECT_EQ(ballLog.enters[0].self->GetGameObject().GetName(), "Shape");
        EXPECT_NEAR(glm::distance(ballLog.enters[0].normal, glm::vec3(0, 1, 0)), 0.0f, 1e-3f);
        const ContactLog& crateLog = *crate->GetComponent<FileLog>();
        ASSERT_EQ(crateLog.enters.size(), 1u);
        EXPECT_EQ(crateLog.enters[0].other->GetGameObject().GetName(), "Shape");
        EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.75f, 0.02f);  // resting on the crate
        EXPECT_EQ(crate->GetTransform().GetPosition(), glm::vec3(0.0f));  // kinematic: not pushed

        // Layers from the file reach the queries.
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, LayerMask::GetMask("Water")));
        EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
        engine.RemoveSubsystem(physics);
    }
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

using namespace engine;

// Physics that goes away first leaves inert components, not dangling ones; a new one picks them up.
TEST(PhysicsLifetime, SubsystemGoneBeforeItsComponents) {
    Engine engine{Headless()};
    GameObject& go = GameObject::Create("Crate");
    BoxCollider* box = nullptr;
    {
        PhysicsSubsystem physics;
        engine.AddSubsystem(physics);
        go.AddComponent<Rigidbody>();
        box = &go.AddComponent<BoxCollider>();
        EXPECT_NE(box->GetColliderId(), ColliderId::None);
    }  // destroyed while still added
    EXPECT_EQ(PhysicsSubsystem::TryInstance(), nullptr);
    EXPECT_EQ(box->GetColliderId(), ColliderId::None);
    EXPECT_EQ(go.GetComponent<Rigidbody>()->GetBodyId(), BodyId::None);
    engine.RunFrame();
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    go.SetActive(false);  // disabling without physics is harmless
    go.SetActive(true);

    PhysicsSubsystem again;
    engine.AddSubsystem(again);  // components already awake join the new world
    EXPECT_NE(box->GetColliderId(), ColliderId::None);
    EXPECT_EQ(box->GetAttachedRigidbody(), go.GetComponent<Rigidbody>());
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    engine.RemoveSubsystem(again);
}

}  // namespace

namespace {

using namespace engine;

// Bad edited values do not stop the scene; they are logged with the object and the field.
TEST(PhysicsFields, BadEditedValuesAreLoggedAndReplaced) {
    Engine engine{Headless()};
    PhysicsSubsystem physics;
    engine.AddSubsystem(physics);
    std::vector<std::string> errors;
    const std::uint64_t sub = Log::Subscribe([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    });
    GameObject& go = GameObject::Create("Odd");
    Rigidbody& body = go.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.mass = -1;
    CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
    capsule.direction = 7;
    engine.RunFrame();
    Log::Unsubscribe(sub);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Rigidbody on object 'Odd': mass -1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("CapsuleCollider on object 'Odd': direction 7"), std::string::npos) << errors[1];
    EXPECT_EQ(physics.World().GetMass(body.GetBodyId()), 1.0f);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));  // the capsule stands along y
    engine.RemoveSubsystem(physics);
}

}  // namespace
