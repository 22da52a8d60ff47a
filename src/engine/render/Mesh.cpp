/*
 * Holds a mesh's arrays in memory, keeps them consistent with each other and tracks when its GPU
 * copy is stale. Vertices come first, because the other setters check their input against the
 * vertex count. Each setter ends in MarkModified, which raises the version and drops the drawing
 * hints, so hints have to be set after the last change. GL is touched only when the buffers are
 * released.
 */
#include "engine/render/Mesh.h"

#include <limits>
#include <stdexcept>

#include <epoxy/gl.h>

#include "engine/render/GlContext.h"

namespace engine {

Mesh::~Mesh() {
    ReleaseGpu();
}

// gpu_ is left out on purpose: the copy starts without buffers, otherwise both destructors would
// delete the same GL objects.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      colors_(other.colors_),
      uv_(other.uv_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      version_(other.version_),
      closed_(other.closed_),
      standIn_(other.standIn_),
      standInBelowPixels_(other.standInBelowPixels_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    colors_ = other.colors_;
    uv_ = other.uv_;
    triangles_ = other.triangles_;
    bounds_ = other.bounds_;
    // The version is raised, not copied: if both meshes stood at version 5, a copied 5 would equal
    // the version last uploaded here and the new data would look current.
    MarkModified();
    // Has to follow MarkModified, which has just cleared the hints.
    SetDrawingHints(other.closed_, other.standIn_, other.standInBelowPixels_);
    return *this;
}

void Mesh::ReleaseGpu() const {
    // GL names mean something only in the context that made them, so once that context is gone
    // they are just forgotten.
    if (gpu_.vao && GlContext::Alive(gpu_.context)) {
        glDeleteVertexArrays(1, &gpu_.vao);
        glDeleteBuffers(1, &gpu_.vbo);
        glDeleteBuffers(1, &gpu_.ebo);
    }
    gpu_ = Gpu{};
}

void Mesh::MarkModified() {
    ++version_;
    SetDrawingHints(false);
}

void Mesh::SetDrawingHints(bool closed, std::shared_ptr<const Mesh> standIn, float belowPixels) {
    closed_ = closed;
    standIn_ = std::move(standIn);
    standInBelowPixels_ = standIn_ ? belowPixels : 0.0f;
}

void Mesh::CheckCount(size_t n, const char* what) const {
    if (n != 0 && n != vertices_.size())
        throw std::invalid_argument("Mesh '" + name + "': " + what + " has " + std::to_string(n) +
                                    " entries, expected " + std::to_string(vertices_.size()) +
                                    " (the vertex count)");
}

// Arrays whose size still fits are kept, so normals survive a move of the vertices but then
// describe the old shape until they are set or recalculated.
void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    for (uint32_t i : triangles_)
        if (i >= vertices_.size()) {
            // One bad index drops the whole list: going from 4 vertices to 3 clears every triangle
            // if any of them uses index 3.
            triangles_.clear();
            break;
        }
    RecalculateBounds();
    MarkModified();
}

void Mesh::SetNormals(std::vector<glm::vec3> n) {
    CheckCount(n.size(), "normals");
    normals_ = std::move(n);
    MarkModified();
}

void Mesh::SetColors(std::vector<glm::vec4> c) {
    CheckCount(c.size(), "colors");
    colors_ = std::move(c);
    MarkModified();
}

void Mesh::SetUVs(std::vector<glm::vec2> uv) {
    CheckCount(uv.size(), "uv");
    uv_ = std::move(uv);
    MarkModified();
}

void Mesh::SetTriangles(std::vector<uint32_t> t) {
    if (t.size() % 3 != 0)
        throw std::invalid_argument("Mesh '" + name + "': triangles has " + std::to_string(t.size()) +
                                    " indices, expected a multiple of 3");
    // All indices are checked before the list is stored, so a throw leaves the old triangles in
    // place.
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] >= vertices_.size())
            throw std::invalid_argument("Mesh '" + name + "': triangles[" + std::to_string(i) +
                                        "] = " + std::to_string(t[i]) + " is out of range (vertex count " +
                                        std::to_string(vertices_.size()) + ")");
    triangles_ = std::move(t);
    MarkModified();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    MarkModified();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // Unnormalised cross product: larger triangles weigh more. Clockwise triangles (seen from the
        // front) face the viewer in the left-handed world.
        glm::vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (glm::vec3& v : n) {
        float len = glm::length(v);
        // A vertex without triangles, or whose face normals cancel out, gets straight up instead
        // of a division by zero.
        v = len > 0.0f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(n);
    MarkModified();
}

// Does not raise the version, and MarkModified does not call it, so after EditVertices both are
// needed. Extents are half sizes: y from -1 to 3 gives centre 1 and extent 2.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
