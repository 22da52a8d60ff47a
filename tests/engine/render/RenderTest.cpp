/*
 * Draws small scenes through Renderer into an offscreen window, reads the picture back and
 * compares pixels or pixel counts with expected values. The fixture gives each of its tests a new
 * window, renderer and camera; a test then goes from BeginFrame through Submit, DrawScene and the
 * 2D calls, and needs EndFrame before 2D shapes are read back. Where a pixel belongs to a 3D
 * point, the camera's own projection picks it, so drawing and projection are checked against each
 * other. Pixel rows count from the bottom. The last tests cover shader errors and null mode, where
 * the same calls draw nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include <stb/stb_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

Rgba PixelAt(const Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Near(const Rgba& got, const Rgba& want, int tol = 3) {
    // Stops before index 3, so the alpha in the expected colours is not compared. The tolerance is
    // inclusive: with 3, a wanted 128 accepts 125 to 131 in a channel.
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tol)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << "," << got[1] << "," << got[2] << ") want (" << want[0] << ","
                   << want[1] << "," << want[2] << ")";
    return ::testing::AssertionSuccess();
}

Material Mat(const glm::vec4& color, bool vertexColors = false, std::shared_ptr<Texture> tex = nullptr) {
    Material m;
    m.color = color;
    m.useVertexColors = vertexColors;
    m.texture = std::move(tex);
    return m;
}

glm::mat4 At(const glm::vec3& p, float scale = 1.0f) {
    // The mesh is scaled about its own centre first and moved second, so p is not scaled: At({0,
    // 0, 2}, 3) on the unit cube spans z = 0.5 to 3.5.
    return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale));
}

class RenderTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps gtest from running the test body, so the tests may use window
    // and renderer without checking them.
    void SetUp() override {
        window = std::make_unique<Window>(WindowSettings{RunMode::Offscreen});
        // Offscreen rendering must work in the test environment; failing to get it is a failure.
        ASSERT_EQ(window->GetMode(), RunMode::Offscreen) << window->GetFallbackReason();
        renderer = std::make_unique<Renderer>(*window);
        ASSERT_TRUE(renderer->IsActive());
        renderer->clearColor = {0, 0, 0, 1};
        // Flat light so colours come out exactly as set.
        renderer->lighting.ambient = glm::vec3(1.0f);
        renderer->lighting.intensity = 0.0f;
        // An identity rotation looks along +Z, so from z = -10 the faces at negative z are the
        // ones seen. That is why samples are taken at the front, such as z = -0.5 for a unit cube.
        camera.SetPose({0, 0, -10}, glm::quat(1, 0, 0, 0));
        camera.fieldOfView = 40.0f;
    }
    glm::ivec2 ScreenOf(const glm::vec3& world) {
        glm::vec3 s = camera.WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(s.y)};
    }
    Rgba Px(const Image& img, glm::ivec2 p) { return PixelAt(img, p.x, p.y); }

    // Order matters: members are destroyed last to first, so the renderer, built on *window, goes
    // before the window it draws to.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    Camera camera;
};

TEST_F(RenderTest, ColouredCubesLandWhereTheCameraProjectsThem) {
    const auto& cube = *GetPrimitiveMesh(PrimitiveType::Cube);
    Material red = Mat({1, 0, 0, 1}), green = Mat({0, 1, 0, 1}), blue = Mat({0, 0, 1, 1});
    renderer->BeginFrame();
    renderer->Submit(cube, At({-1.5f, 2, 0}), red);
    renderer->Submit(cube, At({0, 0, 0}), green);
    renderer->Submit(cube, At({1.5f, -2, 0}), blue);
    renderer->DrawScene(camera);
    renderer->EndFrame();
    Image img = renderer->ReadPixels();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_TRUE(Near(Px(img, ScreenOf({-1.5f, 2, -0.5f})), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(img, ScreenOf({0, 0, -0.5f})), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Px(img, ScreenOf({1.5f, -2, -0.5f})), {0, 0, 255, 255}));
    // Red is above-left, blue below-right: screen y grows upwards.
    EXPECT_LT(ScreenOf({-1.5f, 2, 0}).x, 270);
    EXPECT_GT(ScreenOf({-1.5f, 2, 0}).y, 480);
    EXPECT_TRUE(Near(PixelAt(img, 5, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(img, ScreenOf({0, 1.0f, 0})), {0, 0, 0, 255}));  // between the cubes
}

TEST_F(RenderTest, NearerObjectsHideFartherOnesWhateverTheSubmitOrder) {
    const auto& cube = *GetPrimitiveMesh(PrimitiveType::Cube);
    Material red = Mat({1, 0, 0, 1}), green = Mat({0, 1, 0, 1});
    renderer->BeginFrame();
    renderer->Submit(cube, At({0, 0, -2}), red);      // near
    renderer->Submit(cube, At({0, 0, 2}, 3), green);  // far and bigger, drawn second
    renderer->DrawScene(camera);
    Image img = renderer->ReadPixels();
    EXPECT_TRUE(Near(Px(img, ScreenOf({0, 0, -2.5f})), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Px(img, ScreenOf({1.2f, 0, 0.5f})), {0, 255, 0, 255}));
}

TEST_F(RenderTest, DirectionalAndAmbientLightShadeFaces) {
    const auto& cube = *GetPrimitiveMesh(PrimitiveType::Cube);
    Material grey = Mat({0.5f, 0.5f, 0.5f, 1});
    renderer->lighting.ambient = glm::vec3(0.2f);
    renderer->lighting.intensity = 1.0f;
    // expected is the light factor times the material's 0.5 on a 0 to 255 scale: 0.5 * 1.2 * 255 =
    // 153, and 0.5 * 0.2 * 255 = 25.5, taken as 26. In the third case the light travels towards
    // the camera and strikes the back face, so the front keeps only ambient.
    struct Case {
        glm::vec3 dir;
        int expected;  // front face, which faces the camera (-Z)
    };
    // Light travelling away from the camera hits the front face head-on: 0.5 * (0.2 + 1); from the side,
    // only ambient: 0.5 * 0.2; unlit materials ignore both.
    for (const Case& c : {Case{{0, 0, 1}, 153}, Case{{1, 0, 0}, 26}, Case{{0, 0, -1}, 26}}) {
        renderer->lighting.direction = c.dir;
        renderer->BeginFrame();
        renderer->Submit(cube, At({0, 0, 0}, 2), grey);
        renderer->DrawScene(camera);
        EXPECT_TRUE(
            Near(Px(renderer->ReadPixels(), ScreenOf({0, 0, -1})), {c.expected, c.expected, c.expected, 255}))
            << "light " << c.dir.x << "," << c.dir.y << "," << c.dir.z;
    }
    Material unlit = grey;
    unlit.unlit = true;
    renderer->BeginFrame();
    renderer->Submit(cube, At({0, 0, 0}, 2), unlit);
    renderer->DrawScene(camera);
    EXPECT_TRUE(Near(Px(renderer->ReadPixels(), ScreenOf({0, 0, -1})), {128, 128, 128, 255}));
}

TEST_F(RenderTest, EditedMeshIsUploadedAgainAndVertexColoursTexturesApply) {
    Mesh quad = *CreatePrimitiveMesh(PrimitiveType::Quad);
    quad.SetColors(std::vector<glm::vec4>(4, glm::vec4(1, 1, 0, 1)));
    Material mat = Mat({1, 1, 1, 1}, true);
    auto draw = [&](const Material& m) {
        renderer->BeginFrame();
        renderer->Submit(quad, At({0, 0, 0}, 4), m);
        renderer->DrawScene(camera);
        return renderer->ReadPixels();
    };
    EXPECT_TRUE(Near(Px(draw(mat), ScreenOf({0, 0, 0})), {255, 255, 0, 255}));
    quad.EditColors().assign(4, glm::vec4(0, 1, 1, 1));
    // Without this call the renderer has no sign that the colours changed, and could go on drawing
    // the yellow it uploaded before.
    quad.MarkModified();
    EXPECT_TRUE(Near(Px(draw(mat), ScreenOf({0, 0, 0})), {0, 255, 255, 255}));

    // A 2 x 2 texture, rows top first: top row red, green; bottom row blue, white. uv (0,0) is bottom-left.
    auto tex = std::make_shared<Texture>(
        2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255},
        "2x2");
    // Linear filtering would mix neighbouring texels; with it off, each quarter of the quad shows
    // one pure colour.
    tex->linearFilter = false;
    // Vertex colours are off here, or the quad's cyan would multiply into the texture.
    Material textured = Mat({1, 1, 1, 1}, false, tex);
    Image img = draw(textured);
    EXPECT_TRUE(Near(Px(img, ScreenOf({-1, 1, 0})), {255, 0, 0, 255}));      // top left
    EXPECT_TRUE(Near(Px(img, ScreenOf({1, 1, 0})), {0, 255, 0, 255}));       // top right
    EXPECT_TRUE(Near(Px(img, ScreenOf({-1, -1, 0})), {0, 0, 255, 255}));     // bottom left
    EXPECT_TRUE(Near(Px(img, ScreenOf({1, -1, 0})), {255, 255, 255, 255}));  // bottom right
}

// Renderers sharing a mesh are one instanced call, yet each keeps its own colour, lighting and vertex
// colours.
TEST_F(RenderTest, SharedMeshesAreOneCallEachWithPerInstanceColourAndFlags) {
    const auto& cube = *GetPrimitiveMesh(PrimitiveType::Cube);
    const auto& sphere = *GetPrimitiveMesh(PrimitiveType::Sphere);
    Mesh painted = *CreatePrimitiveMesh(PrimitiveType::Cube);
    painted.SetColors(std::vector<glm::vec4>(painted.GetVertexCount(), glm::vec4(1, 1, 0, 1)));
    renderer->lighting.ambient = glm::vec3(0.5f);  // lit surfaces come out at half their colour
    struct Case {
        const Mesh* mesh;
        glm::vec3 at;
        Material material;
        Rgba expected;
    };
    Material unlitBlue = Mat({0, 0, 1, 1});
    unlitBlue.unlit = true;
    // Expected colours are material times vertex colour times 0.5, unless unlit. The cyan painted
    // cube gives (0, 1, 1) * (1, 1, 0) * 0.5 = (0, 0.5, 0), which is (0, 128, 0).
    const Case cases[] = {
        {&cube, {-1.5f, 3, 0}, Mat({1, 0, 0, 1}), {128, 0, 0, 255}},
        {&sphere, {0, 3, 0}, Mat({0, 1, 0, 1}), {0, 128, 0, 255}},
        {&cube, {1.5f, 3, 0}, unlitBlue, {0, 0, 255, 255}},
        {&sphere, {-1.5f, 0, 0}, unlitBlue, {0, 0, 255, 255}},
        {&cube, {0, 0, 0}, Mat({1, 1, 1, 1}, true), {128, 128, 128, 255}},  // the cube has no vertex colours
        {&painted, {1.5f, 0, 0}, Mat({1, 1, 1, 1}, true), {128, 128, 0, 255}},
        {&painted, {-1.5f, -3, 0}, Mat({0, 1, 1, 1}, true), {0, 128, 0, 255}},
        {&cube, {0, -3, 0}, Mat({1, 0, 1, 1}), {128, 0, 128, 255}},
    };
    renderer->BeginFrame();
    // The meshes are mixed in this order, so the renderer has to gather items that are not
    // neighbours. Eight items with three meshes must become three calls, although colour and flags
    // differ.
    for (const Case& c : cases) renderer->Submit(*c.mesh, At(c.at), c.material);
    EXPECT_EQ(renderer->GetSubmittedCount(), std::size(cases));
    renderer->DrawScene(camera);
    EXPECT_EQ(renderer->GetStats().drawCalls, 3) << "one call per mesh";
    const Image img = renderer->ReadPixels();
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Px(img, ScreenOf(c.at - glm::vec3(0, 0, 0.5f))), c.expected))
            << "at " << c.at.x << "," << c.at.y;
}

// A translucent item keeps its place in the submission order: opaque items are grouped only up to it, and
// what is submitted after it and behind it stays hidden (it writes depth), as when every item was its own
// call.
TEST_F(RenderTest, TranslucentItemsKeepTheirPlaceInTheSubmissionOrder) {
    const auto& quad = *GetPrimitiveMesh(PrimitiveType::Quad);
    const auto& cube = *GetPrimitiveMesh(PrimitiveType::Cube);
    auto unlit = [](glm::vec4 c) {
        Material m = Mat(c);
        m.unlit = true;
        return m;
    };
    const Material red = unlit({1, 0, 0, 0.5f}), blue = unlit({0, 0, 1, 0.5f}), white = unlit({1, 1, 1, 1}),
                   green = unlit({0, 1, 0, 1});
    struct Case {
        const char* name;
        std::vector<std::pair<glm::vec3, const Material*>> items;  // quads unless opaque (cubes)
        int calls;
        Rgba centre;
    };
    // Centre colours follow from blending at alpha 0.5. Red over black is (128, 0, 0); blue over
    // that halves it and adds its own, (64, 0, 128). Red over white is (255, 128, 128). Where
    // white comes after red and behind it, the depth red wrote rejects it, and (128, 0, 0) stays.
    const Case cases[] = {
        {"translucent in front, opaque behind it submitted later: hidden",
         {{{0, 0, -3}, &red}, {{0, 0, 2}, &white}},
         2,
         {128, 0, 0, 255}},
        {"opaque first, translucent over it",
         {{{0, 0, 2}, &white}, {{0, 0, -3}, &red}},
         2,
         {255, 128, 128, 255}},
        {"neighbouring translucent quads share a call and blend in order",
         {{{0, 0, -1}, &red}, {{0, 0, -2}, &blue}},
         1,
         {64, 0, 128, 255}},
        {"opaque cubes on either side of a translucent quad are not one call",
         {{{3, 0, 2}, &green}, {{0, 0, -3}, &red}, {{0, 0, 2}, &white}},
         3,
         {128, 0, 0, 255}},
        {"opaque cubes next to each other are one call",
         {{{3, 0, 2}, &green}, {{0, 0, 2}, &white}, {{0, 0, -3}, &red}},
         2,
         {255, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer->BeginFrame();
        for (const auto& [at, material] : c.items) {
            // Quads of size 2 and cubes of size 3 cover the screen's centre when they sit on the
            // axis. The green cube at x = 3 spans 1.5 to 4.5 and stays clear of it, so it affects
            // only the call count.
            if (material->color.a < 1.0f)
                renderer->Submit(quad, At(at, 2), *material);
            else
                renderer->Submit(cube, At(at, 3), *material);
        }
        renderer->DrawScene(camera);
        EXPECT_EQ(renderer->GetStats().drawCalls, c.calls);
        EXPECT_TRUE(Near(Px(renderer->ReadPixels(), ScreenOf({0, 0, -3})), c.centre));
    }
}

// Pixels whose colour differs by more than tol in any channel.
int DifferingPixels(const Image& a, const Image& b, int tol = 8) {
    // The loops take their bounds from a, so b must be at least as large. Alpha is not compared,
    // as Near skips it.
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!Near(PixelAt(a, x, y), PixelAt(b, x, y), tol)) ++n;
    return n;
}

// Closed primitives drawn opaque skip the faces turned away (mirrored transforms too), and a small sphere
// draws its coarse stand-in: the picture matches the same meshes drawn whole, stripped of their hints, but
// for a few edge pixels.
TEST_F(RenderTest, SkippedBackFacesAndStandInsLeaveThePictureAsItWas) {
    renderer->lighting = Lighting{};  // lit, so a face seen from inside would show
    renderer->lighting.direction = {0.3f, -0.6f, 0.7f};
    const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                   PrimitiveType::Cylinder};
    std::vector<Mesh> plain;  // the same shapes without drawing hints
    for (PrimitiveType t : types) {
        plain.push_back(*CreatePrimitiveMesh(t));
        // Marking a mesh as modified drops what was known about its shape, as the next line
        // checks; otherwise both runs would use the same shortcuts and the comparison would prove
        // nothing.
        plain.back().MarkModified();
        ASSERT_FALSE(plain.back().IsClosed());
        ASSERT_TRUE(GetPrimitiveMesh(t)->IsClosed());
    }
    struct Item {
        size_t type;
        glm::mat4 model;
    };
    std::vector<Item> items;
    for (int i = 0; i < 12; ++i) {
        // Four columns and three rows; the column also picks the shape. i = 6 is column 2, row 1:
        // x = -2.4 + 3.2 = 0.8, y = 3 - 2.5 = 0.5.
        const glm::vec3 at(-2.4f + 1.6f * static_cast<float>(i % 4), 3.0f - 2.5f * static_cast<float>(i / 4),
                           0);
        glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), at), 0.7f * static_cast<float>(i),
                                  glm::normalize(glm::vec3(1, 2, 0.5f)));
        // i = 1, 4, 7 and 10 are mirrored, which are a sphere, a cube, a cylinder and a capsule:
        // one of each shape.
        const float mirror = i % 3 == 1 ? -1.0f : 1.0f;  // a third of them mirrored
        // A negative scale on one axis reverses the winding of the triangles, so skipping back
        // faces must take the transform into account or it would drop the front ones.
        items.push_back({static_cast<size_t>(i % 4), glm::scale(m, glm::vec3(mirror * 0.9f, 0.6f, 0.9f))});
    }
    // Small spheres, a dozen pixels across: their stand-in is drawn.
    for (int i = 0; i < 4; ++i)
        items.push_back({1, At({-2.0f + 1.3f * static_cast<float>(i), -4.5f, 0}, 0.1f)});
    // Draws the same items either with the shared meshes or with the stripped copies; only the
    // hints differ between the two pictures. items is read at each call, so the list can be
    // replaced further down.
    auto draw = [&](bool hinted) {
        renderer->BeginFrame();
        for (const Item& it : items)
            renderer->Submit(hinted ? *GetPrimitiveMesh(types[it.type]) : plain[it.type], it.model,
                             Mat({0.9f, 0.6f, 0.3f, 1}));
        renderer->DrawScene(camera);
        return renderer->ReadPixels();
    };
    const Image whole = draw(false);
    EXPECT_EQ(renderer->GetStats().drawCalls, 4);
    const int wholeTriangles = renderer->GetStats().triangles;
    const Image hinted = draw(true);
    // Per shape: unmirrored and mirrored calls; the sphere's small ones are the stand-in's call.
    EXPECT_EQ(renderer->GetStats().drawCalls, 9);
    const int sphere = static_cast<int>(GetPrimitiveMesh(PrimitiveType::Sphere)->GetTriangles().size() / 3);
    const int standIn =
        static_cast<int>(GetPrimitiveMesh(PrimitiveType::Sphere)->GetStandIn()->GetTriangles().size() / 3);
    EXPECT_EQ(renderer->GetStats().triangles, wholeTriangles - 4 * (sphere - standIn));
    EXPECT_LT(DifferingPixels(whole, hinted), 40) << "of " << whole.width * whole.height;

    // From inside a closed mesh, or with the near plane cutting it, its far side is what shows.
    items = {{0, At({0, 0, -10}, 6)}, {0, At({0.8f, 0, -9.8f}, 1)}};
    // The camera is at z = -10, the centre of the first cube, which is 6 wide. The second spans z
    // = -10.3 to -9.3 and so crosses the camera's plane. Skipping back faces would leave holes in
    // both, so hinted drawing must keep them here.
    const Image inside = draw(true);
    EXPECT_EQ(DifferingPixels(draw(false), inside), 0);
    EXPECT_FALSE(Near(Px(inside, {270, 480}), {0, 0, 0, 255}, 20)) << "the room's far wall";
}

TEST_F(RenderTest, QuadsDrawOverTheSceneInPixelSpaceAndRespectClipping) {
    renderer->BeginFrame();
    renderer->Submit(*GetPrimitiveMesh(PrimitiveType::Cube), At({0, 0, 0}), Mat({0, 1, 0, 1}));
    renderer->DrawScene(camera);
    renderer->DrawRect({250, 460, 40, 40}, {1, 0, 0, 1});       // over the cube in the centre
    renderer->DrawRect({10, 10, 50, 30}, {0, 0, 1, 1});         // bottom-left corner
    renderer->DrawRect({100, 800, 100, 100}, {1, 1, 1, 0.5f});  // half transparent over black
    renderer->PushClipRect({400, 0, 140, 100});
    // The clip spans x 400 to 540 and y 0 to 100, the rect x 300 to 540 and y 0 to 200. What is
    // left is the clip itself, so pixels (350, 50) and (450, 150) stay black.
    renderer->DrawRect({300, 0, 240, 200}, {1, 1, 0, 1});  // only its clipped part shows
    renderer->PopClipRect();
    renderer->EndFrame();
    Image img = renderer->ReadPixels();
    EXPECT_TRUE(Near(PixelAt(img, 270, 480), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 245, 480), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 12, 12), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 58, 38), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 62, 12), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 150, 850), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 450, 50), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 350, 50), {0, 0, 0, 255}));   // left of the clip
    EXPECT_TRUE(Near(PixelAt(img, 450, 150), {0, 0, 0, 255}));  // above the clip
}

TEST_F(RenderTest, TexturedQuadKeepsTheImageUpright) {
    Texture tex(1, 2, {255, 0, 0, 255, 0, 0, 255, 255}, "top red, bottom blue");
    tex.linearFilter = false;
    renderer->BeginFrame();
    renderer->DrawTexture({100, 100, 100, 200}, tex);
    // The upper half of the image only (uv y from 0.5): red all over.
    renderer->DrawTexture({300, 100, 100, 200}, tex, glm::vec4(1), {0, 0.5f, 1, 0.5f});
    // Tinted green: both red and blue go black.
    renderer->DrawTexture({420, 100, 50, 200}, tex, {0, 1, 0, 1});
    renderer->EndFrame();
    Image img = renderer->ReadPixels();
    // The first quad runs from y = 100 to 300, so its halves meet at 200: the samples at 250 and
    // 150 fall in the red and the blue texel.
    EXPECT_TRUE(Near(PixelAt(img, 150, 250), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 150, 150), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 350, 110), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 350, 290), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(PixelAt(img, 440, 250), {0, 0, 0, 255}));
}

TEST_F(RenderTest, ShapesAndRadialFillsCoverWhatTheyShould) {
    const Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    renderer->BeginFrame();
    renderer->DrawShape({0, 0, 200, 200}, Shape2D::Ellipse, glm::vec4(1));
    renderer->DrawShape({300, 0, 200, 100}, Shape2D::RoundedRectangle, glm::vec4(1), 40);
    renderer->DrawRadialFill({0, 300, 200, 200}, 0.25f, glm::vec4(1));  // clockwise from the top
    // The last argument turns the sweep anticlockwise, so half a turn from the top covers the left
    // side, and the ellipse still trims its corners.
    renderer->DrawRadialFill({300, 300, 200, 200}, 0.5f, glm::vec4(1), nullptr, Shape2D::Ellipse, false);
    renderer->DrawRadialFill({0, 600, 100, 100}, 0.0f, glm::vec4(1));    // nothing
    renderer->DrawRadialFill({300, 600, 100, 100}, 7.0f, glm::vec4(1));  // clamped: full
    renderer->EndFrame();
    Image img = renderer->ReadPixels();
    struct Case {
        const char* what;
        int x, y;
        Rgba expected;
    };
    // Many points sit a few pixels either side of an outline. The rounded corner has radius 40
    // round (340, 40): (303, 3) is 37 off on both axes, about 52 away, so it is cut; x = 345 is
    // past the curve, on the straight edge. The ellipse's (8, 8) is about 130 from its centre,
    // with radius 100.
    const Case cases[] = {
        {"ellipse centre", 100, 100, white},
        {"ellipse bounding corner", 8, 8, black},
        {"ellipse edge middle", 100, 3, white},
        {"rounded middle", 400, 50, white},
        {"rounded corner cut", 303, 3, black},
        {"rounded edge beside the corner", 345, 3, white},
        {"quarter: top right", 150, 450, white},
        {"quarter: top left", 50, 450, black},
        {"quarter: bottom right", 150, 350, black},
        {"quarter: the corner it reaches", 197, 497, white},
        {"half ccw: left", 340, 400, white},
        {"half ccw: right", 460, 400, black},
        {"half ccw: ellipse corner stays out", 303, 497, black},
        {"zero fill", 50, 650, black},
        {"clamped full fill", 310, 610, white},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(PixelAt(img, c.x, c.y), c.expected)) << c.what;
}

// Bounding box of pixels brighter than the background inside a region.
struct Ink {
    // The box starts inside out, so the first pixel found sets all four sides. If count is 0 the
    // box stays that way, so look at count before using it.
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
// x1 and y1 are excluded from the search, but the box found includes its last pixel. Only the red
// channel is read, so white and red text both count.
Ink FindInk(const Image& img, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.At(x, y)[0] > 128) {
                ++ink.count;
                ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
                ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

TEST_F(RenderTest, TextAppearsInsideItsRectAtTheAnchor) {
    ASSERT_TRUE(renderer->GetText().IsOk());
    const Rect box{100, 600, 300, 100};
    renderer->BeginFrame();
    glm::ivec2 size = renderer->DrawText("Pawpath", box, 32, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    renderer->DrawText("Left", {20, 100, 200, 60}, 24, {1, 0, 0, 1}, TextAnchor::UpperLeft);
    renderer->EndFrame();
    Image img = renderer->ReadPixels();
    EXPECT_GT(size.x, 60);
    EXPECT_GE(size.y, 32);
    Ink ink = FindInk(img, 0, 0, img.width, img.height);
    ASSERT_GT(ink.count, 200);
    // All bright ink is the white text (red text has a red channel too, so look at green).
    Ink white;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[1] > 128) {
                ++white.count;
                white.x0 = std::min(white.x0, x), white.x1 = std::max(white.x1, x);
                white.y0 = std::min(white.y0, y), white.y1 = std::max(white.y1, y);
            }
    EXPECT_GE(white.x0, 100);
    EXPECT_LE(white.x1, 400);
    EXPECT_GE(white.y0, 600);
    EXPECT_LE(white.y1, 700);
    // The box's middle is 100 + 300 / 2 = 250 and 600 + 100 / 2 = 650. The slack allows for ink
    // that does not fill the text's own box evenly.
    EXPECT_NEAR((white.x0 + white.x1) / 2.0, 250.0, 6.0);
    EXPECT_NEAR((white.y0 + white.y1) / 2.0, 650.0, 8.0);
    // Upper-left text hugs the top-left of its rect.
    Ink red = FindInk(img, 0, 0, 270, 400);
    EXPECT_GT(red.count, 50);
    // The rect starts at x = 20 and its top is 100 + 60 = 160, so the ink may begin up to 6 pixels
    // in, and its top row must lie within 150 to 160.
    EXPECT_LE(red.x0, 26);
    EXPECT_GE(red.y1, 150);
    EXPECT_LE(red.y1, 160);
    // The string is rasterised once and then reused.
    size_t cached = renderer->GetText().size();
    renderer->BeginFrame();
    renderer->DrawText("Pawpath", box, 32, {1, 1, 1, 1});
    EXPECT_EQ(renderer->GetText().size(), cached);
}

// Pixels of a partly covered edge: neither the shape's colour nor the background.
int BlendedPixels(const Image& img, int x0, int y0, int x1, int y1) {
    // Works for white on black only. With four samples a partly covered pixel is about 64, 128 or
    // 191, inside the limits, while 0 and 255 with a little slack are outside.
    int blended = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int v = img.At(x, y)[0];
            if (v > 8 && v < 247) ++blended;
        }
    return blended;
}

TEST_F(RenderTest, MultisamplingSmoothsEdgesAndOneSampleTurnsItOff) {
    const auto& cube = *GetPrimitiveMesh(PrimitiveType::Cube);
    // Edges in line with the pixel grid can be free of blended pixels even with multisampling, so
    // the cube is turned by 0.4 radians.
    const glm::mat4 tilted = glm::rotate(At({0, 0, 0}, 2), 0.4f, glm::vec3(0, 0, 1));
    struct Frame {
        int ellipseEdge, cubeEdge;
        Rgba centre;
    };
    // endFrame chooses when the picture is read: after the frame is closed, or in its middle, when
    // the samples still have to be merged for the read. The frame is closed in both cases so the
    // next one can begin.
    auto draw = [&](bool endFrame) {
        renderer->BeginFrame();
        renderer->Submit(cube, tilted, Mat({1, 1, 1, 1}));
        renderer->DrawScene(camera);
        renderer->DrawShape({0, 0, 200, 200}, Shape2D::Ellipse, glm::vec4(1));
        if (endFrame) renderer->EndFrame();
        const Image img = renderer->ReadPixels();
        if (!endFrame) renderer->EndFrame();
        const glm::ivec2 c = ScreenOf({0, 0, -1});
        return Frame{BlendedPixels(img, 0, 0, 200, 200), BlendedPixels(img, 0, 250, 540, 800), Px(img, c)};
    };
    ASSERT_EQ(renderer->GetSamples(), 4) << "on by default";
    // GetSamples is what was asked for, GetEffectiveSamples what the driver gave. Without
    // multisampling the test checks for hard edges and then ends here, since GTEST_SKIP returns.
    if (renderer->GetEffectiveSamples() == 1) {
        // Softpipe (the sanitizer builds' driver) has no multisampling: frames are drawn all the same.
        const Frame plain = draw(true);
        EXPECT_EQ(plain.ellipseEdge, 0);
        EXPECT_TRUE(Near(plain.centre, {255, 255, 255, 255}));
        GTEST_SKIP() << "the driver allows no multisampled framebuffer";
    }
    ASSERT_EQ(renderer->GetEffectiveSamples(), 4) << "llvmpipe gives a 4-sample framebuffer";
    for (bool endFrame : {true, false}) {
        SCOPED_TRACE(endFrame ? "read after the frame" : "read mid-frame");
        const Frame smooth = draw(endFrame);
        if (endFrame) {
            EXPECT_GT(smooth.ellipseEdge, 100);  // 2D is drawn at EndFrame
        }
        EXPECT_GT(smooth.cubeEdge, 100);
        EXPECT_TRUE(Near(smooth.centre, {255, 255, 255, 255}));
    }

    renderer->SetSamples(1);
    EXPECT_EQ(renderer->GetEffectiveSamples(), 1);
    const Frame hard = draw(true);
    EXPECT_EQ(hard.ellipseEdge, 0);
    EXPECT_EQ(hard.cubeEdge, 0);
    EXPECT_TRUE(Near(hard.centre, {255, 255, 255, 255}));

    // Back on, and what the window shows (the presented frame) is the smooth one.
    renderer->SetSamples(4);
    renderer->keepLastFrame = true;
    draw(true);
    renderer->Present();
    EXPECT_GT(BlendedPixels(renderer->LastFrame(), 0, 0, 200, 200), 100);

    // Out-of-range requests are clamped: 0 becomes 1, and 1,048,576 samples come down to the
    // driver's limit.
    renderer->SetSamples(0);
    EXPECT_EQ(renderer->GetSamples(), 1);
    renderer->SetSamples(1 << 20);
    EXPECT_GE(renderer->GetEffectiveSamples(), 4);
    EXPECT_LT(renderer->GetEffectiveSamples(), 1 << 20) << "clamped to what the driver allows";
    draw(true);
}

TEST_F(RenderTest, ScreenshotWritesTheLastPresentedFrameAsPng) {
    renderer->keepLastFrame = true;
    renderer->BeginFrame();
    renderer->DrawRect({0, 0, 270, 960}, {1, 0, 0, 1});
    renderer->EndFrame();
    renderer->Present();
    auto path = std::filesystem::temp_directory_path() / "pawpath_render_shot.png";
    std::string error;
    ASSERT_TRUE(renderer->SaveLastFrame(path.string(), &error)) << error;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so pixel x of the first
    // row starts at byte x * 4. The loaded image has its top row first, whereas the engine counts
    // rows from the bottom.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    EXPECT_EQ(data[0], 255);        // top-left: red half
    EXPECT_EQ(data[(539) * 4], 0);  // top-right: clear colour
    stbi_image_free(data);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->SaveLastFrame("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

// A stage that does not compile, or a pair that does not link (no main), throws with the shader's name, the
// step and the driver's log; the good pair links.
TEST_F(RenderTest, ShaderFailuresNameTheShaderTheStepAndTheLog) {
    const char* vertex =
        "#version 330 core\nlayout(location = 0) in vec3 aPos;\n"
        "void main() { gl_Position = vec4(aPos, 1.0); }\n";
    const char* fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    const char* broken = "#version 330 core\nvoid main() { not glsl }\n";
    // Compiles as a stage of its own; the missing main is only found when the pair is linked.
    const char* withoutMain = "#version 330 core\nout vec4 c;\nvoid Paint() { c = vec4(1.0); }\n";
    EXPECT_NE(Shader("good", vertex, fragment).GetProgram(), 0u);
    struct Case {
        const char *vertex, *fragment, *starts;
    };
    for (const Case& c : {Case{broken, fragment, "Shader 'bad' vertex stage: "},
                          Case{vertex, broken, "Shader 'bad' fragment stage: "},
                          Case{vertex, withoutMain, "Shader 'bad' link: "}}) {
        try {
            Shader shader("bad", c.vertex, c.fragment);
            ADD_FAILURE() << "no error for " << c.starts;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // rfind with position 0 looks at the start only, so this is a starts-with test. The
            // length check after it requires some driver text behind the prefix.
            EXPECT_EQ(what.rfind(c.starts, 0), 0u) << what;
            EXPECT_GT(what.size(), std::string(c.starts).size()) << "no driver log: " << what;
        }
    }
}

TEST(RenderNull, EverythingIsANoOpWithoutGL) {
    Window window({RunMode::Null});
    Renderer renderer(window);
    EXPECT_FALSE(renderer.IsActive());
    EXPECT_EQ(renderer.GetEffectiveSamples(), 1);
    Material m;
    renderer.BeginFrame();
    renderer.Submit(*GetPrimitiveMesh(PrimitiveType::Cube), glm::mat4(1.0f), m);
    Camera cam;
    renderer.DrawScene(cam);
    renderer.DrawRect({0, 0, 10, 10}, glm::vec4(1));
    renderer.EndFrame();
    // Even with this flag on, Present has no frame to keep, so the save below must fail and say
    // why.
    renderer.keepLastFrame = true;
    renderer.Present();
    EXPECT_TRUE(renderer.ReadPixels().empty());
    std::string error;
    EXPECT_FALSE(renderer.SaveLastFrame("/tmp/never.png", &error));
    EXPECT_NE(error.find("null mode"), std::string::npos);
    // Text still measures, so layout works without GL.
    EXPECT_GT(renderer.GetText().Measure("abc", 20).x, 0);
}

}  // namespace
}  // namespace engine
