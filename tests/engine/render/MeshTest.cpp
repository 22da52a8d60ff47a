/*
 * Checks that the built-in shapes are well formed and that a mesh's derived data stays in step
 * with its edits. Edits take two routes: setters that validate their input, and direct writes
 * through EditVertices that have to be followed by MarkModified. Either route raises the version
 * and drops the drawing hints that a primitive starts with.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

TEST(Mesh, PrimitivesAreClosedWithOutwardNormalsAndConsistentWinding) {
    struct Case {
        PrimitiveType type;
        glm::vec3 size;
    };
    const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},    {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}}, {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        auto m = CreatePrimitiveMesh(c.type);
        SCOPED_TRACE(PrimitiveName(c.type));
        ASSERT_FALSE(m->GetTriangles().empty());
        ASSERT_EQ(m->GetNormals().size(), m->GetVertexCount());
        ASSERT_EQ(m->GetUVs().size(), m->GetVertexCount());
        // A plane has no height and a quad no depth, so their bounds are exactly flat on that
        // axis.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m->GetBounds().GetSize()[i], c.size[i], 1e-4f);
        // Every triangle's geometric normal agrees with its vertex normals, which is what lighting and the
        // recalculated normals rely on.
        const auto& v = m->GetVertices();
        const auto& t = m->GetTriangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // The cross product follows the triangle's winding, so its sign against the summed
            // vertex normals shows whether both face the same way. It is left unnormalised because
            // just the sign counts, and a triangle without area gives zero and fails too.
            glm::vec3 f = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            glm::vec3 n = m->GetNormals()[t[i]] + m->GetNormals()[t[i + 1]] + m->GetNormals()[t[i + 2]];
            ASSERT_GT(glm::dot(f, n), 0.0f) << "triangle " << i / 3;
        }
    }
    // GetPrimitiveMesh hands out one shared mesh per type, so an edit to it would show wherever it
    // is used. CreatePrimitiveMesh is used for the meshes edited in these tests.
    EXPECT_EQ(GetPrimitiveMesh(PrimitiveType::Cube).get(), GetPrimitiveMesh(PrimitiveType::Cube).get());
}

// Closed shapes may skip their back faces and the sphere has a coarse stand-in; copies keep both until they
// change, when both go (an edited mesh may no longer be closed or look like its stand-in).
TEST(Mesh, DrawingHintsLastUntilTheMeshChanges) {
    const PrimitiveType closed[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder};
    for (PrimitiveType t : closed) EXPECT_TRUE(CreatePrimitiveMesh(t)->IsClosed()) << PrimitiveName(t);
    for (PrimitiveType t : {PrimitiveType::Plane, PrimitiveType::Quad})
        EXPECT_FALSE(CreatePrimitiveMesh(t)->IsClosed()) << PrimitiveName(t);

    auto sphere = CreatePrimitiveMesh(PrimitiveType::Sphere);
    const Mesh* standIn = sphere->GetStandIn();
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->IsClosed());
    EXPECT_GT(sphere->GetStandInBelowPixels(), 0.0f);
    EXPECT_LT(standIn->GetTriangles().size() * 3, sphere->GetTriangles().size())
        << "under a third of the triangles";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(standIn->GetBounds().GetSize()[i], 1.0f, 1e-4f);
    EXPECT_EQ(CreatePrimitiveMesh(PrimitiveType::Cube)->GetStandIn(), nullptr);

    Mesh copy = *sphere;
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_EQ(copy.GetStandIn(), standIn);
    Mesh assigned;
    assigned = *sphere;
    EXPECT_TRUE(assigned.IsClosed());
    EXPECT_EQ(assigned.GetStandIn(), standIn);
    copy.EditVertices()[0].y += 0.1f;
    copy.MarkModified();
    EXPECT_FALSE(copy.IsClosed());
    EXPECT_EQ(copy.GetStandIn(), nullptr);
    EXPECT_EQ(copy.GetStandInBelowPixels(), 0.0f);
    // Even new colours, which leave the shape alone, count as a change and drop both hints.
    assigned.SetColors(std::vector<glm::vec4>(assigned.GetVertexCount(), glm::vec4(1)));
    EXPECT_FALSE(assigned.IsClosed());
    EXPECT_EQ(assigned.GetStandIn(), nullptr);
}

TEST(Mesh, RecalculatedNormalsMatchBuiltInOnes) {
    auto cube = CreatePrimitiveMesh(PrimitiveType::Cube);
    // A copy, since the recalculation replaces the mesh's own normals.
    auto original = cube->GetNormals();
    cube->RecalculateNormals();
    for (size_t i = 0; i < original.size(); ++i) {
        // For unit vectors a dot product of 1 means the same direction.
        EXPECT_NEAR(glm::dot(original[i], cube->GetNormals()[i]), 1.0f, 1e-5f) << i;
    }
}

TEST(Mesh, EditingBumpsVersionAndValidatesCounts) {
    Mesh m("edited");
    uint64_t v0 = m.GetVersion();
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_GT(m.GetVersion(), v0);
    m.SetTriangles({0, 1, 2});
    m.SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    EXPECT_THROW(m.SetColors({{1, 0, 0, 1}}), std::invalid_argument);
    // Indices come in threes, so a list of two is refused.
    EXPECT_THROW(m.SetTriangles({0, 1}), std::invalid_argument);
    try {
        // With three vertices the highest valid index is 2. The message has to name both the slot
        // and the offending value.
        m.SetTriangles({0, 1, 3});
        FAIL() << "expected an out-of-range index to throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("triangles[2] = 3"), std::string::npos) << e.what();
    }
    // The edges (0, 1, 0) and (1, 0, 0) give the cross product (0, 0, -1). The refused calls above
    // must have left the triangle 0, 1, 2 in place for this to hold.
    m.RecalculateNormals();
    EXPECT_NEAR(m.GetNormals()[0].z, -1.0f, 1e-6f);  // clockwise seen from -Z faces -Z
    uint64_t v1 = m.GetVersion();
    m.EditVertices()[0].x = -1.0f;
    m.MarkModified();
    EXPECT_GT(m.GetVersion(), v1);
    // Fewer vertices: arrays that no longer fit are dropped rather than left dangling.
    m.SetVertices({{0, 0, 0}, {1, 1, 1}});
    // Index 2 of the old triangle no longer exists with two vertices, and the three colours and
    // normals no longer match the count.
    EXPECT_TRUE(m.GetTriangles().empty());
    EXPECT_TRUE(m.GetColors().empty());
    EXPECT_TRUE(m.GetNormals().empty());
    // The bounds follow the new vertices: x runs from 0 to 1, so the centre is 0.5.
    EXPECT_NEAR(m.GetBounds().center.x, 0.5f, 1e-6f);
}

}  // namespace
}  // namespace engine
