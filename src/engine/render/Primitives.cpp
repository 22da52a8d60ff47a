// The built-in primitive meshes (cube, sphere, capsule, cylinder, plane, quad), built on the CPU.
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/Mesh.h"

namespace engine {

namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;
constexpr float kTurn = 2.0f * kHalfTurn;
constexpr float kQuarter = kHalfTurn / 2.0f;

// Collects vertices and triangles; each triangle is wound so that cross(b - a, c - a) points along the
// vertices' normals (the outward side), matching Mesh::RecalculateNormals.
struct Builder {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> tri;

    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        pos.push_back(p);
        nrm.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(pos.size() - 1);
    }
    // Callers may pass the corners in either order: the summed vertex normals decide the side, and
    // b and c are swapped if the cross product points away from it. The normals must therefore be
    // right before any triangle is added.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        glm::vec3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
        glm::vec3 n = nrm[a] + nrm[b] + nrm[c];
        if (glm::dot(f, n) < 0.0f) std::swap(b, c);
        if (glm::length(f) == 0.0f) return;  // degenerate (pole) triangles are dropped
        tri.insert(tri.end(), {a, b, c});
    }
    // The corners must run around the outline, in either direction; the quad is split along the
    // diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, so a Builder makes one mesh. Vertices go first because the other
    // setters check against their count; SetVertices also works out the bounds.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(pos));
        mesh->SetNormals(std::move(nrm));
        mesh->SetUVs(std::move(uv));
        mesh->SetTriangles(std::move(tri));
        return mesh;
    }
};

// Each face has four vertices of its own, 24 in all, since a corner shared by three faces could
// hold only one normal and the edges would be shaded round.
void Box(Builder& b, const glm::vec3& half) {
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        // Two axes across the face.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // For the +Y face, u is +X and v comes out as -Z. The sign of v does not matter, because
        // Triangle corrects the winding.
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * half;
        // Multiplying by half picks the half size along each axis, so boxes with unequal sides
        // work too.
        glm::vec3 hu = u * half, hv = v * half;
        uint32_t i0 = b.Vertex(c - hu - hv, n, {0, 0});
        uint32_t i1 = b.Vertex(c + hu - hv, n, {1, 0});
        uint32_t i2 = b.Vertex(c + hu + hv, n, {1, 1});
        uint32_t i3 = b.Vertex(c - hu + hv, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
}

// A surface of revolution around Y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;  // (radial, y)
};

// Lays out one ring of vertices per profile point and joins neighbouring rings with quads. The
// profile needs at least two points, because the texture's v coordinate divides by rings - 1.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    // The builder may already hold vertices, so indices start from here.
    const uint32_t base = static_cast<uint32_t>(b.pos.size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // One more vertex than segments: the last one falls on the first again but has u = 1
        // instead of 0. Without it the last strip would run the texture backwards from near 1 to
        // 0.
        for (int s = 0; s <= segments; ++s) {
            float a = kTurn * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            const ProfilePoint& p = profile[static_cast<size_t>(r)];
            glm::vec3 n = glm::normalize(glm::vec3(p.normal.x * ca, p.normal.y, p.normal.x * sa));
            b.Vertex({p.radius * ca, p.y, p.radius * sa}, n,
                     {static_cast<float>(s) / static_cast<float>(segments),
                      static_cast<float>(r) / static_cast<float>(rings - 1)});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments the stride is 25, so ring 1, segment 2 starts at index 27 and its
            // quad is 27, 28, 53, 52 (with base 0).
            uint32_t i0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            b.Quad(i0, i0 + 1, i0 + 1 + stride, i0 + stride);
        }
}

// A flat cap drawn as a fan around its centre. It has its own rim vertices, because their normals
// point along Y while those of the side point outwards; sharing them would blur the edge. The
// texture coordinates trace a circle of radius 0.5 around the middle of the image.
void Disc(Builder& b, float y, float radius, float ny, int segments) {
    uint32_t center = b.Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.pos.size());
    for (int s = 0; s <= segments; ++s) {
        float a = kTurn * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(center, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

// Both halves list their points with y rising, so a bottom and a top profile can be joined end to
// end. Returns steps + 1 points.
std::vector<ProfilePoint> HemisphereProfile(float radius, float centerY, bool top, int steps) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= steps; ++i) {
        // From the pole to the equator (bottom) or from the equator to the pole (top).
        float t = static_cast<float>(i) / static_cast<float>(steps) * kQuarter;
        // Phi is the angle from the equator. Halfway up a top half of radius 0.5 centred at y 0.5,
        // phi is 45 degrees, giving a ring radius of about 0.354 at y 0.854.
        float phi = top ? t : kQuarter - t;
        float ny = top ? std::sin(phi) : -std::sin(phi);
        float nr = std::cos(phi);
        p.push_back({radius * nr, centerY + radius * ny, {nr, ny}});
    }
    return p;
}

// Here rings counts the bands between the poles, so the profile has rings + 1 points: 16 bands and
// 24 segments make 17 x 25 = 425 vertices.
void Sphere(Builder& b, int rings, int segments) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rings; ++i) {
        float phi = -kQuarter + kHalfTurn * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}});
    }
    Revolve(b, p, segments);
}

// A sphere this many pixels across or fewer is drawn with a twelfth-turn polygon: its outline then strays
// from the finer one's by under a third of a pixel, and the normals, interpolated per pixel, shade it alike.
constexpr float kCoarseSphereBelowPixels = 16.0f;

}  // namespace

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "Unknown";
}

// Builds a new mesh on every call, in two stages: the shape first, then the drawing hints, since
// the setters used by Finish would drop hints set earlier.
std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type) {
    Builder b;
    const int segments = 24;
    switch (type) {
        case PrimitiveType::Cube:
            Box(b, glm::vec3(0.5f));
            break;
        case PrimitiveType::Sphere:
            Sphere(b, 16, segments);
            break;
        case PrimitiveType::Capsule: {
            std::vector<ProfilePoint> p = HemisphereProfile(0.5f, -0.5f, false, 8);
            std::vector<ProfilePoint> top = HemisphereProfile(0.5f, 0.5f, true, 8);
            // The bottom half ends at y -0.5 and the top half starts at y 0.5, both with radius
            // 0.5, so the band Revolve puts between them is the straight side.
            p.insert(p.end(), top.begin(), top.end());
            Revolve(b, p, segments);
            break;
        }
        case PrimitiveType::Cylinder:
            // Two profile points with purely radial normals make the open tube; the discs close
            // it, which the closed hint below relies on.
            Revolve(b, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, segments);
            Disc(b, 1.0f, 0.5f, 1.0f, segments);
            Disc(b, -1.0f, 0.5f, -1.0f, segments);
            break;
        case PrimitiveType::Plane: {
            const int cells = 10;
            for (int z = 0; z <= cells; ++z)
                for (int x = 0; x <= cells; ++x)
                    b.Vertex({static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                             {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
            for (uint32_t z = 0; z < cells; ++z)
                for (uint32_t x = 0; x < cells; ++x) {
                    // There are 11 vertices to a row: cell x 3, z 2 starts at index 25 and uses
                    // 25, 26, 37, 36.
                    uint32_t i0 = z * (cells + 1) + x;
                    b.Quad(i0, i0 + 1, i0 + 1 + (cells + 1), i0 + (cells + 1));
                }
            break;
        }
        case PrimitiveType::Quad: {
            glm::vec3 n(0, 0, -1);
            uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
            uint32_t i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
            uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
            uint32_t i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
            // In this order the cross product points along +Z, against the normal, so Triangle
            // swaps two corners of each half to face the quad towards -Z.
            b.Quad(i0, i1, i2, i3);
            break;
        }
    }
    std::shared_ptr<Mesh> mesh = b.Finish(PrimitiveName(type));
    switch (type) {
        case PrimitiveType::Sphere: {
            Builder coarse;
            Sphere(coarse, 8, 12);
            std::shared_ptr<Mesh> standIn = coarse.Finish("Sphere (coarse)");
            standIn->SetDrawingHints(true);
            mesh->SetDrawingHints(true, std::move(standIn), kCoarseSphereBelowPixels);
            break;
        }
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder:
        case PrimitiveType::Cube:
            mesh->SetDrawingHints(true);
            break;
        case PrimitiveType::Plane:
        case PrimitiveType::Quad:
            break;  // one-sided surfaces, seen from either side
    }
    return mesh;
}

std::shared_ptr<const Mesh> GetPrimitiveMesh(PrimitiveType type) {
    // The slots are indexed by the enum's value, so a new primitive type needs a larger array.
    static std::array<std::shared_ptr<const Mesh>, 6> cache;
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = CreatePrimitiveMesh(type);
    return slot;
}

}  // namespace engine
