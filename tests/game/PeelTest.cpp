// The peel playground: the knife's press and paint, the ribbon's shape, and the cut under the held pointer.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/MeshRenderer.h"
#include "game/peel/PeelComponents.h"
#include "game/peel/PeelRibbon.h"

namespace game_test {
namespace {

// Painted vertices differ from untouched ones in red and in alpha, since the latter are expected
// to be zero in all four channels.
const glm::vec4 kRed(1, 0, 0, 1);

TEST(PeelRibbon, SizesAndQuadsForEachPointCount) {
    struct Case {
        int length;
        std::size_t indices;
    };
    // From four points on there are (n - 2) * 6 indices: 4 gives 12, 5 gives 18 and 6 gives 24.
    // Fewer points make no quad, and a negative length counts as zero.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{4, 12},
                         Case{5, 18}, Case{6, 24}}) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < std::max(c.length, 0); ++i)
            points.emplace_back(0.0f, 0.0f, static_cast<float>(i));
        // Both outputs start with a leftover entry, so a Build that appended instead of replacing
        // would give wrong sizes.
        std::vector<glm::vec3> vertices{glm::vec3(7.0f)};
        std::vector<std::uint32_t> indices{9};
        game::PeelRibbon::Build(c.length, points, 0.5f, vertices, indices);
        EXPECT_EQ(vertices.size(), static_cast<std::size_t>(std::max(c.length, 0))) << c.length;
        EXPECT_EQ(indices.size(), c.indices) << c.length;
        for (const glm::vec3& v : vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.length;
        // An index at or past the vertex count would make the mesh read outside its vertices.
        for (std::uint32_t i : indices) EXPECT_LT(i, vertices.size()) << c.length;
    }
}

TEST(PeelRibbon, TwoPointsMakeOneFlatStepWithoutDividingByZero) {
    const std::vector<glm::vec3> points{{0, 0, 1}, {0, 0, 1}};
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    game::PeelRibbon::Build(2, points, 0.5f, vertices, indices);
    ASSERT_EQ(vertices.size(), 2u);
    // x = (p.z -/+ 0.5) * 0.5; at the only step the spiral has no radius yet.
    EXPECT_EQ(vertices[0], glm::vec3(0.25f, 0, 0));
    // With z = 1 the two edges are (1 - 0.5) * 0.5 = 0.25 and (1 + 0.5) * 0.5 = 0.75. Both are
    // exact in binary, so plain equality works.
    EXPECT_EQ(vertices[1], glm::vec3(0.75f, 0, 0));
}

TEST(PeelRibbon, FourPointsMakeOneDoubleSidedQuadAndOddCountsLeaveTheLastVertexAtTheOrigin) {
    const std::vector<glm::vec3> points(5, glm::vec3(1, 2, 3));
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    game::PeelRibbon::Build(4, points, 0.5f, vertices, indices);
    // Vertices come in pairs, 0 and 1 for the first step, 2 and 3 for the next. The first two
    // triangles form one face; the last two repeat them with the winding turned round, so the
    // ribbon shows from both sides.
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{1, 0, 2, 1, 2, 3, 0, 1, 2, 2, 1, 3}));
    // h = 1: step 1 is the full turn, back where the spiral's radius reaches the knife (z = 0).
    EXPECT_NEAR(vertices[2].z, 0.0f, 1e-5f);
    EXPECT_NEAR(vertices[0].z, 0.5f, 1e-5f);

    // Reuses the filled vectors on purpose of size alone: the fifth point has no partner to make a
    // pair, so its vertex must read as zero and not keep older data.
    game::PeelRibbon::Build(5, points, 0.5f, vertices, indices);
    ASSERT_EQ(vertices.size(), 5u);
    EXPECT_EQ(vertices[4], glm::vec3(0.0f));
    ASSERT_EQ(indices.size(), 18u);
    // The six spare indices make two triangles with all corners on vertex 0, which have no area
    // and draw nothing.
    for (std::size_t i = 12; i < 18; ++i) EXPECT_EQ(indices[i], 0u);
}

// Start already runs one frame with the knife at (1, 0, 0), so the sphere is pressed and the
// ribbon has points before a test body begins. The helpers look objects up by name and return
// references to live data, so a value to compare across frames has to be copied.
class PeelScene : public GameTest {
protected:
    // Outside tests/data/game, whose levels the bot plays through.
    void SetUp() override { Start("../peel/TestPeel"); }

    // Throws with the name when the object is missing, so the test ends there instead of following
    // a null pointer.
    engine::GameObject& Object(const char* name) {
        engine::GameObject* go = FindRoot(name);
        if (go == nullptr) throw std::out_of_range(name);
        return *go;
    }
    engine::Mesh& MeshOf(const char* name) {
        return *Object(name).GetComponent<engine::MeshRenderer>()->mesh;
    }
    game::PeelTestComp& Peel() {
        return Object("PeelObject")
            .GetComponent<kel::GameObjectEntity>()
            ->entity.GetComponent<game::PeelTestComp>();
    }
    // Far outside the knife's reach of 0.3 around the sphere at the origin, so later frames add no
    // points.
    void KnifeAway() { Object("Knife").GetTransform().SetPosition({10, 10, 10}); }
    glm::vec2 ScreenPoint(glm::vec3 world) {
        const glm::vec3 p = engine::CameraComponent::GetMain()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

TEST_F(PeelScene, TheKnifePressesAndPaintsRedExactlyTheVerticesInItsReach) {
    // The start frame ran once: compare with the untouched sphere, scaled by 2 and unturned.
    const engine::Mesh& original = *engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere);
    const engine::Mesh& mesh = MeshOf("PeelObject");
    ASSERT_EQ(mesh.GetColors().size(), original.GetVertexCount());
    int touched = 0;
    for (std::size_t i = 0; i < original.GetVertexCount(); ++i) {
        const glm::vec3 at = original.GetVertices()[i] * 2.0f;
        // Distance is measured in world space from the unpressed vertex to the knife, and a vertex
        // exactly 0.3 away would count as reached.
        const bool inReach = glm::distance(at, glm::vec3(1, 0, 0)) <= 0.3f;
        EXPECT_EQ(mesh.GetColors()[i], inReach ? kRed : glm::vec4(0.0f)) << i;
        if (!inReach) continue;
        ++touched;
        // Pressed by 0.1 times the normal taken as a point (scaled by 2 here), in x and y only, in world
        // space.
        const glm::vec3 expected =
            at - 0.2f * glm::vec3(original.GetNormals()[i].x, original.GetNormals()[i].y, 0.0f);
        EXPECT_NEAR(glm::distance(mesh.GetVertices()[i] * 2.0f, expected), 0.0f, 1e-4f) << i;
    }
    // Guards against a loop that found nothing to check.
    ASSERT_GT(touched, 2);
    EXPECT_EQ(Peel().peelLength, touched);
    ASSERT_EQ(Peel().peelPoints.size(), static_cast<std::size_t>(touched));
    // A reached vertex adds the knife's position to the points, not its own.
    for (const glm::vec3& p : Peel().peelPoints) EXPECT_EQ(p, glm::vec3(1, 0, 0));
    // The ribbon hangs at the knife with one vertex per point.
    EXPECT_EQ(Object("Peel").GetTransform().GetPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(MeshOf("Peel").GetVertexCount(), static_cast<std::size_t>(touched));
}

TEST_F(PeelScene, OutOfReachNothingTurnsRedButColoursAreRewrittenAndTheRibbonRebuilt) {
    KnifeAway();
    const int before = Peel().peelLength;
    host->RunFrame();
    // The start frame had painted some vertices red; one frame out of reach must clear them again.
    for (const glm::vec4& c : MeshOf("PeelObject").GetColors()) EXPECT_EQ(c, glm::vec4(0.0f));
    EXPECT_EQ(Peel().peelLength, before);
    EXPECT_EQ(MeshOf("Peel").GetVertexCount(), static_cast<std::size_t>(before));
    EXPECT_EQ(Object("Peel").GetTransform().GetPosition(), glm::vec3(10, 10, 10));
}

TEST_F(PeelScene, RibbonsOfTwoAndFourPoints) {
    KnifeAway();
    for (const auto& [points, triangles] : {std::pair{2, 0u}, std::pair{4, 12u}}) {
        // The length and the points are set together, as the ribbon is built from that many
        // entries. With the knife away, the frame leaves both as set here.
        Peel().peelLength = points;
        Peel().peelPoints.assign(static_cast<std::size_t>(points), glm::vec3(0, 0, 1));
        host->RunFrame();
        const engine::Mesh& ribbon = MeshOf("Peel");
        EXPECT_EQ(ribbon.GetVertexCount(), static_cast<std::size_t>(points));
        EXPECT_EQ(ribbon.GetTriangles().size(), triangles) << points;
        for (const glm::vec3& v : ribbon.GetVertices()) EXPECT_TRUE(std::isfinite(v.y) && std::isfinite(v.z));
    }
}

TEST_F(PeelScene, TheCloneStartsEmptyAndKeepsItsIndexList) {
    const engine::Mesh& clone = MeshOf("PeelClone");
    EXPECT_TRUE(clone.GetTriangles().empty());
    const auto& filled = Object("PeelClone")
                             .GetComponent<kel::GameObjectEntity>()
                             ->entity.GetComponent<game::PeelCloneComp>()
                             .filled;
    const auto& original = engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere)->GetTriangles();
    // The clone keeps the full list as signed integers while its mesh shows no triangles; the
    // range constructor converts the unsigned originals for the comparison.
    EXPECT_EQ(filled, std::vector<std::int32_t>(original.begin(), original.end()));
    // One entry per index, three for a triangle.
    EXPECT_EQ(Peel().cutTriangles.size(), original.size());
}

TEST_F(PeelScene, HoldingTheButtonCutsTheTriangleUnderThePointerOnce) {
    KnifeAway();
    const glm::vec2 at = ScreenPoint({0.23f, 0.31f, -0.9f});
    // Hovering comes first, to show that the pointer's position alone cuts nothing.
    input.MoveTo(at);
    host->RunFrame();
    EXPECT_TRUE(MeshOf("PeelClone").GetTriangles().empty()) << "cut without the button";

    input.PressAt(at);
    host->RunFrame();
    // Copied by value, because the comparison at the end would otherwise hold the live list
    // against itself.
    const std::vector<std::uint32_t> cut = MeshOf("PeelClone").GetTriangles();
    ASSERT_EQ(cut.size(), 6u);
    // Both sides: i0 i1 i2 then i1 i0 i2, in the object's own numbering.
    EXPECT_EQ(cut[3], cut[1]);
    EXPECT_EQ(cut[4], cut[0]);
    EXPECT_EQ(cut[5], cut[2]);
    // The cut is remembered as -1 at the entry numbered by the triangle's second vertex, which is
    // what blocks a second cut.
    EXPECT_EQ(Peel().cutTriangles[cut[1]], -1);
    // The untouched primitive can supply this vertex because the cut lies about 1.2 from where the
    // knife pressed, far beyond its reach. The clone is expected at the triangle's first corner,
    // moved by 0.5 in x and y.
    const glm::vec3 w0 =
        Object("PeelObject")
            .GetTransform()
            .TransformPoint(engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere)->GetVertices()[cut[0]]);
    EXPECT_NEAR(
        glm::distance(Object("PeelClone").GetTransform().GetPosition(), w0 + glm::vec3(0.5f, 0.5f, 0)), 0.0f,
        1e-4f);

    // Cutting again in each of these frames would grow the list from 6 indices to 36.
    host->RunFrames(5);  // still held over the same triangle
    EXPECT_EQ(MeshOf("PeelClone").GetTriangles(), cut);
}

TEST_F(PeelScene, AFlaggedSecondVertexBlocksTheCut) {
    KnifeAway();
    // Flags all entries, so the triangle under the pointer is blocked whichever one it is.
    std::fill(Peel().cutTriangles.begin(), Peel().cutTriangles.end(), -1);
    input.PressAt(ScreenPoint({0.23f, 0.31f, -0.9f}));
    host->RunFrames(3);
    EXPECT_TRUE(MeshOf("PeelClone").GetTriangles().empty());
}

}  // namespace
}  // namespace game_test
