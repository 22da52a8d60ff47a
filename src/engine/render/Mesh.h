#pragma once

// Mesh: an editable triangle mesh, and the built-in primitive meshes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Geometry.h"

namespace engine {

// An editable triangle mesh. Arrays other than vertices are optional (empty) or have one entry per vertex;
// triangles holds three vertex indices per triangle. Every change bumps GetVersion(), which tells the
// renderer to upload again and mesh colliders to rebuild. Usable without GL.
class Mesh {
public:
    explicit Mesh(std::string name = {}) : name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    const std::vector<glm::vec3>& GetVertices() const { return vertices_; }
    const std::vector<glm::vec3>& GetNormals() const { return normals_; }
    const std::vector<glm::vec4>& GetColors() const { return colors_; }
    const std::vector<glm::vec2>& GetUVs() const { return uv_; }
    const std::vector<uint32_t>& GetTriangles() const { return triangles_; }
    size_t GetVertexCount() const { return vertices_.size(); }

    // Setting vertices drops per-vertex arrays and triangles that no longer match the vertex count.
    void SetVertices(std::vector<glm::vec3> v);
    // These throw std::invalid_argument when the count does not match (empty clears the array).
    void SetNormals(std::vector<glm::vec3> n);
    void SetColors(std::vector<glm::vec4> c);
    void SetUVs(std::vector<glm::vec2> uv);
    // Throws std::invalid_argument when the count is not a multiple of 3 or an index is out of range.
    void SetTriangles(std::vector<uint32_t> t);
    void Clear();

    // In-place editing: call MarkModified() afterwards (the renderer compares versions).
    std::vector<glm::vec3>& EditVertices() { return vertices_; }
    std::vector<glm::vec4>& EditColors() { return colors_; }
    void MarkModified();

    // Area-weighted smooth normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }

    uint64_t GetVersion() const { return version_; }

    // Drawing hints, kept only while the mesh is unchanged (any change drops them). Closed: the triangles
    // enclose a convex volume and face outwards, so an opaque draw may skip the faces turned away. The
    // stand-in: a coarser copy of the same shape the renderer may draw instead when this one covers fewer
    // than `belowPixels` pixels across on screen.
    void SetDrawingHints(bool closed, std::shared_ptr<const Mesh> standIn = nullptr,
                         float belowPixels = 0.0f);
    bool IsClosed() const { return closed_; }
    const Mesh* GetStandIn() const { return standIn_.get(); }
    float GetStandInBelowPixels() const { return standInBelowPixels_; }

    // GPU copy, managed by the renderer.
    struct Gpu {
        unsigned vao = 0, vbo = 0, ebo = 0;
        uint64_t context = 0;  // GlContext generation the buffers belong to
        uint64_t version = 0;  // mesh version last uploaded
        int indexCount = 0;
    };
    Gpu& GetGpu() const { return gpu_; }
    void ReleaseGpu() const;

private:
    void CheckCount(size_t n, const char* method, const char* what) const;

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec2> uv_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 1;
    bool closed_ = false;
    std::shared_ptr<const Mesh> standIn_;
    float standInBelowPixels_ = 0.0f;
    mutable Gpu gpu_;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Built-in shapes, centred on the origin: cube 1 unit; sphere diameter 1; capsule and cylinder 2 high (Y) and
// 1 wide; plane 10 x 10 in XZ facing +Y; quad 1 x 1 in XY facing -Z (towards a default camera).
std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type);
// One shared, read-only instance per type.
std::shared_ptr<const Mesh> GetPrimitiveMesh(PrimitiveType type);
const char* PrimitiveName(PrimitiveType type);

}  // namespace engine
