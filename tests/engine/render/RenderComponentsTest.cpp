/*
 * Runs the render components inside a live engine and checks what a scene relies on: which
 * renderers are enabled, which camera is main, how fields load, and what a drawn frame looks like.
 * Each test builds its own Engine before it creates objects; enabled renderers and the main camera
 * are then read through static accessors. The screen size is static too, so tests that set another
 * one put 540 x 960 back. A RenderSubsystem declared before the engine outlives it; the one test
 * that declares it after the engine removes it by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LoadError.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderSubsystem.h"
#include "support/EngineTestConfig.h"

namespace engine {
namespace {

using enginetest::TestConfig;

// A load context for reading fields without a scene file.
struct FieldContext : LoadContext {
    std::string file = "scenes/test.json";
    const std::string& File() const override { return file; }
    GameObject* ResolveObject(const Json&, const JsonPath& path) override {
        Fail(path, "no references here");
    }
};

CameraComponent& MakeCamera(const char* name, bool mainTag) {
    GameObject& go = GameObject::Create(name);
    if (mainTag) go.SetTag("MainCamera");
    go.GetTransform().SetPosition({0, 0, -10});
    auto& cam = go.AddComponent<CameraComponent>();
    cam.fieldOfView = 40.0f;
    return cam;
}

MeshRenderer& MakeCube(const glm::vec3& pos, const glm::vec4& color) {
    GameObject& go = GameObject::Create("cube");
    go.GetTransform().SetPosition(pos);
    auto& mr = go.AddComponent<MeshRenderer>();
    // Each cube points at the same shared mesh. A test that wants to change vertices must go
    // through EditableMesh, or the edit would show in the other cubes.
    mr.mesh = SharedPrimitiveMesh(PrimitiveType::Cube);
    mr.material.color = color;
    return mr;
}

// Disabling leaves the others in enabling order, however many go at once (the list closes up its holes).
TEST(RenderComponents, EnabledRenderersKeepTheirOrderThroughDisablesAndReEnables) {
    Engine engine(TestConfig());
    RegisterRenderComponents();
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 40; ++i) all.push_back(&MakeCube({float(i), 0, 0}, glm::vec4(1)));
    const auto expectEnabled = [&](const std::vector<MeshRenderer*>& want, const char* when) {
        EXPECT_EQ(MeshRenderer::Enabled(), want) << when;
    };
    std::vector<MeshRenderer*> want = all;
    for (int i : {3, 0, 39, 17}) {
        all[static_cast<std::size_t>(i)]->SetEnabled(false);
        std::erase(want, all[static_cast<std::size_t>(i)]);
    }
    expectEnabled(want, "a few disabled");
    // Most of them at once, without reading the list in between, then one back at the end.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (i % 5 != 1) all[i]->SetEnabled(false);
    // all[0] was switched off above, so enabling it again must put it at the end, not back in its
    // old first place.
    all[0]->SetEnabled(true);
    want.clear();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (i % 5 == 1) want.push_back(all[i]);
    // The survivors are 1, 6, 11, 16, 21, 26, 31 and 36; none of them was among the four disabled
    // first. all[0] follows as the ninth.
    want.push_back(all[0]);
    expectEnabled(want, "most disabled, one re-enabled");
    // Only the object is switched off here; the renderer's own flag is not touched, yet it must
    // leave the list.
    all[0]->GetGameObject().SetActive(false);
    want.pop_back();
    expectEnabled(want, "its object deactivated");
    Destroy(all[1]->GetGameObject());
    // The list is checked after a full frame, so removal has until the end of that frame to take
    // effect.
    engine.RunFrame();
    want.erase(want.begin());
    expectEnabled(want, "one destroyed");
}

TEST(RenderComponents, MainCameraIsTheEnabledCameraTaggedMainCamera) {
    Engine engine(TestConfig());
    RegisterRenderComponents();
    EXPECT_EQ(CameraComponent::GetMain(), nullptr);
    CameraComponent& other = MakeCamera("other", false);
    EXPECT_EQ(CameraComponent::GetMain(), nullptr);
    CameraComponent& main = MakeCamera("main", true);
    EXPECT_EQ(CameraComponent::GetMain(), &main);
    main.SetEnabled(false);
    // An enabled but untagged camera is no substitute: other is still on, and the answer is null.
    EXPECT_EQ(CameraComponent::GetMain(), nullptr);
    main.SetEnabled(true);
    main.GetGameObject().SetActive(false);
    EXPECT_EQ(CameraComponent::GetMain(), nullptr);
    // other has been enabled since it was made, so the tag has to be looked at when GetMain is
    // called or when it changes, not just at enabling.
    other.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(CameraComponent::GetMain(), &other);
    // The camera math follows the transform and the screen size.
    CameraComponent::SetScreenSize({300, 600});
    other.GetTransform().SetPosition({1, 2, 3});
    // The camera has no rotation and sits at z = 3, so a point straight ahead at z = 13 lands
    // mid-screen, at 300 / 2 and 600 / 2, with depth 13 - 3 = 10.
    glm::vec3 s = other.WorldToScreenPoint({1, 2, 13});
    EXPECT_NEAR(s.x, 150.0f, 1e-3f);
    EXPECT_NEAR(s.y, 300.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // Static state: without this reset, later tests in the same process could start from 300 x
    // 600.
    CameraComponent::SetScreenSize({540, 960});
}

TEST(RenderComponents, SceneFieldsReadMeshesMaterialsAndRejectBadValues) {
    Engine engine(TestConfig());
    RegisterRenderComponents();
    const auto& registry = ComponentRegistry::Instance();
    for (const char* name : {"Camera", "MeshRenderer", "Light"})
        ASSERT_NE(registry.Find(name), nullptr) << name;
    const ComponentType& type = *registry.Find("MeshRenderer");
    GameObject& go = GameObject::Create("r");
    Component& c = go.AddComponent(type);
    auto& mr = static_cast<MeshRenderer&>(c);
    FieldContext ctx;
    // An empty path stands for the document's root, so reported pointers begin at the field, as in
    // /mesh.
    JsonPath root;
    type.Fields().FromJsonObject(
        type.FieldOwner(c),
        Json::parse(R"({"mesh": "Sphere", "material": {"color": [1, 0, 0, 1], "unlit": true}})"), root, ctx,
        "MeshRenderer");
    EXPECT_EQ(mr.mesh, SharedPrimitiveMesh(PrimitiveType::Sphere));
    EXPECT_EQ(mr.material.color, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(mr.material.unlit);
    EXPECT_EQ(type.Fields().ToJsonObject(type.FieldOwner(c))["mesh"], "Sphere");

    // json goes in, pointer is the exact place the error must name, and expected is only a
    // fragment of the error's text.
    struct Bad {
        const char* json;
        const char* pointer;
        const char* expected;
    };
    const Bad cases[] = {
        {R"({"mesh": "Teapot"})", "/mesh", "built-in mesh name"},
        {R"({"mesh": 3})", "/mesh", "built-in mesh name"},
        {R"({"material": {"color": [1, 0]}})", "/material/color", "4 numbers"},
        {R"({"material": {"texture": "../../etc/passwd"}})", "/material/texture",
         "leaves the content folder"},
        {R"({"material": {"texture": "/etc/passwd"}})", "/material/texture", "relative"},
        {R"({"material": {"texture": "textures/missing.png"}})", "/material/texture", "readable image"},
    };
    for (const Bad& b : cases) {
        try {
            type.Fields().FromJsonObject(type.FieldOwner(c), Json::parse(b.json), root, ctx, "MeshRenderer");
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << b.json << " loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), "scenes/test.json");
            EXPECT_EQ(e.Pointer(), b.pointer) << b.json;
            EXPECT_NE(e.Expected().find(b.expected), std::string::npos) << e.Expected();
        }
    }
}

TEST(RenderComponents, EditableMeshCopiesTheSharedMeshOnce) {
    Engine engine(TestConfig());
    RegisterRenderComponents();
    MeshRenderer& a = MakeCube({0, 0, 0}, glm::vec4(1));
    MeshRenderer& b = MakeCube({0, 0, 0}, glm::vec4(1));
    Mesh& edited = a.EditableMesh();
    EXPECT_NE(&edited, SharedPrimitiveMesh(PrimitiveType::Cube).get());
    // The second call finds the renderer already holding its own copy and must hand back the same
    // one; copying again would lose earlier edits.
    EXPECT_EQ(&a.EditableMesh(), &edited);
    // 9 lies well outside the unit cube, whose corners are 0.5 from the centre on each axis, so
    // finding it in b could only mean that the edit leaked.
    edited.EditVertices()[0] = glm::vec3(9.0f);
    edited.MarkModified();
    EXPECT_EQ(b.mesh->GetVertices()[0], SharedPrimitiveMesh(PrimitiveType::Cube)->GetVertices()[0]);
    EXPECT_NE(b.mesh->GetVertices()[0], glm::vec3(9.0f));
}

TEST(RenderComponents, SubsystemDrawsTheSceneThroughTheMainCameraAndWritesTheScreenshot) {
    auto shot = std::filesystem::temp_directory_path() / "pawpath_render_subsystem.png";
    // A file left by an earlier run would make the final exists check pass without a new one being
    // written.
    std::filesystem::remove(shot);
    {
        RenderSubsystem render({RunMode::Offscreen}, shot.string());  // outlives the engine
        Engine engine(TestConfig());
        ASSERT_TRUE(render.GetRenderer().IsActive()) << render.GetWindow().GetFallbackReason();
        engine.AddSubsystem(render);
        CameraComponent& cam = MakeCamera("Main Camera", true);
        cam.backgroundColor = {0, 0, 0, 1};
        GameObject& lightObject = GameObject::Create("light");
        lightObject.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));  // shining along +Z, at the cubes
        auto& light = lightObject.AddComponent<Light>();
        // With no ambient and full intensity, a face lit head-on shows its exact colour, and one
        // the light misses would be black.
        light.ambient = glm::vec4(0.0f);
        light.intensity = 1.0f;
        MakeCube({-1.5f, 0, 0}, {1, 0, 0, 1});
        MeshRenderer& hidden = MakeCube({1.5f, 0, 0}, {0, 1, 0, 1});
        hidden.GetGameObject().SetActive(false);
        MakeCube({0, 2, 0}, {0, 0, 1, 1});
        int overlays = 0;
        render.AddHook(RenderSubsystem::Stage::Overlay, [&](Renderer& r) {
            ++overlays;
            r.DrawRect({0, 0, 40, 40}, {1, 1, 1, 1});
        });
        engine.Run(2);
        EXPECT_EQ(render.GetFramesDrawn(), 2);
        EXPECT_EQ(overlays, 2);
        const Image& img = render.GetRenderer().LastFrame();
        ASSERT_FALSE(img.empty());
        // Projects a world point with the test's own camera and reads the pixel there, so drawing
        // and projection have to agree. The points passed in lie on front faces, at z = -0.5.
        auto px = [&](const glm::vec3& world) {
            glm::vec3 s = cam.WorldToScreenPoint(world);
            const uint8_t* p = img.At(static_cast<int>(s.x), static_cast<int>(s.y));
            return glm::ivec3(p[0], p[1], p[2]);
        };
        EXPECT_EQ(px({-1.5f, 0, -0.5f}), glm::ivec3(255, 0, 0));  // lit head-on, no ambient
        EXPECT_EQ(px({0, 2, -0.5f}), glm::ivec3(0, 0, 255));
        EXPECT_EQ(px({1.5f, 0, -0.5f}), glm::ivec3(0, 0, 0));  // inactive: not drawn
        // Pixel (5, 5) is inside the overlay's 40 x 40 square at the bottom left, so white here
        // means the hook's drawing reached the picture.
        const uint8_t* corner = img.At(5, 5);
        EXPECT_EQ(glm::ivec3(corner[0], corner[1], corner[2]), glm::ivec3(255, 255, 255));
    }
    // The engine's shut-down wrote the last frame.
    EXPECT_TRUE(std::filesystem::exists(shot));
    std::filesystem::remove(shot);
}

TEST(RenderComponents, SampleSceneFileRendersItsColouredCubes) {
    RenderSubsystem render({RunMode::Offscreen});
    ASSERT_TRUE(render.GetRenderer().IsActive());
    render.GetRenderer().keepLastFrame = true;
    EngineConfig config = TestConfig();
    config.contentRoot = std::filesystem::path(PAWPATH_SOURCE_DIR) / "content";
    config.loadProjectSettings = true;
    Engine engine(config);
    engine.AddSubsystem(render);
    SceneManager::LoadScene("scenes/render_sample.json");
    engine.Run(2);
    CameraComponent* cam = CameraComponent::GetMain();
    ASSERT_NE(cam, nullptr);
    const Image& img = render.GetRenderer().LastFrame();
    ASSERT_FALSE(img.empty());
    // The top face of each cube (y = 0.5) seen from above: which channel dominates.
    struct Case {
        const char* name;
        int channel;  // 0 red, 1 green, 2 blue, 3 yellow (red and green)
    };
    const Case cases[] = {{"Red Cube", 0}, {"Green Cube", 1}, {"Blue Cube", 2}, {"Yellow Cube", 3}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Find(c.name);
        ASSERT_NE(go, nullptr) << c.name;
        glm::vec3 s = cam->WorldToScreenPoint(go->GetTransform().GetPosition() + glm::vec3(0, 0.5f, 0));
        const uint8_t* p = img.At(static_cast<int>(s.x), static_cast<int>(s.y));
        const int r = p[0], g = p[1], b = p[2];
        // The faces are shaded, so only ratios are checked: 150, 60, 60 counts as red because 150
        // > 120, while 150, 80, 60 does not.
        switch (c.channel) {
            case 0:
                EXPECT_TRUE(r > 2 * g && r > 2 * b) << c.name << " " << r << "," << g << "," << b;
                break;
            case 1:
                EXPECT_TRUE(g > 2 * r && g > 2 * b) << c.name << " " << r << "," << g << "," << b;
                break;
            case 2:
                EXPECT_TRUE(b > 2 * r && b > 2 * g) << c.name << " " << r << "," << g << "," << b;
                break;
            default:
                EXPECT_TRUE(r > 2 * b && g > 2 * b) << c.name << " " << r << "," << g << "," << b;
                break;
        }
    }
    // Sky at the top, from the camera's background colour.
    const uint8_t* sky = img.At(270, 950);
    EXPECT_NEAR(sky[2], 230, 3);
}

TEST(RenderComponents, WindowEventsReachTheEngine) {
    RenderSubsystem render({RunMode::Offscreen});
    Engine engine(TestConfig());
    engine.AddSubsystem(render);
    // The lambda returns nothing because ASSERT macros need a void function. SDL_PushEvent gives 1
    // when the event was queued and 0 when a filter dropped it.
    auto push = [](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    engine.RunFrame();
    EXPECT_FALSE(engine.HasFocus());
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    engine.RunFrame();
    EXPECT_TRUE(engine.HasFocus());
    EXPECT_FALSE(engine.QuitRequested());
    push(SDL_QUIT, 0);
    EXPECT_EQ(engine.Run(50), 1);  // the frame that saw the quit is the last
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(RenderComponents, NullModeKeepsTheScreenSizeAndDrawsNothing) {
    Engine engine(TestConfig());
    // Declared after the engine, so it is destroyed first; that is why the test takes it out with
    // RemoveSubsystem before leaving.
    RenderSubsystem render({RunMode::Null, 720, 1280});
    engine.AddSubsystem(render);
    MakeCamera("Main Camera", true);
    MakeCube({0, 0, 0}, glm::vec4(1));
    engine.Run(1);
    EXPECT_EQ(CameraComponent::ScreenSize(), glm::ivec2(720, 1280));
    EXPECT_EQ(CameraComponent::GetMain()->GetPixelWidth(), 720);
    // A main camera and a cube are present, so zero frames is due to the mode and not to an empty
    // scene.
    EXPECT_EQ(render.GetFramesDrawn(), 0);
    EXPECT_FALSE(render.SaveScreenshot("/tmp/pawpath_never.png"));
    engine.RemoveSubsystem(render);
    CameraComponent::SetScreenSize({540, 960});
}

}  // namespace
}  // namespace engine
