// Instanced drawing of the 3D draw list: the lit shader reads each instance's transform, colour and flags
// from one buffer filled per frame, so a board of many dogs built from a few shared primitives is a few
// calls.
#include "engine/render/InstanceBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlContext.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// The instance attributes take locations 4 to 11, which the lit vertex shader must match; the
// lower ones are left to the mesh's own vertex data.
constexpr GLuint kFirstAttribute = 4;
constexpr GLuint kAttributeCount = 8;  // mvp columns, colour, normal matrix columns

}  // namespace

InstanceBatcher::InstanceBatcher(bool withGl) {
    items_.reserve(256);
    order_.reserve(256);
    scratch_.reserve(256);
    instances_.reserve(256);
    // Without GL, shader_ stays null: items can still be added and prepared, and Draw only clears
    // them.
    if (!withGl) return;
    shader_ = std::make_unique<Shader>("lit", shaders::kLitVertex, shaders::kLitFragment);
    glGenBuffers(1, &buffer_);
    context_ = GlContext::CurrentGeneration();
}

InstanceBatcher::~InstanceBatcher() {
    if (buffer_ && GlContext::Alive(context_)) glDeleteBuffers(1, &buffer_);
}

// The item keeps plain pointers to the mesh and texture, so both must outlive the Draw that uses
// them. Any texture makes the item blended, whatever its alpha, and blended items are never culled
// or reordered.
void InstanceBatcher::Add(const Mesh& mesh, const glm::mat4& model, const Material& material) {
    const bool blended = material.color.a < 1.0f || material.texture != nullptr ||
                         (material.useVertexColors && Translucent(mesh));
    // A negative determinant means the model matrix mirrors the mesh, which reverses the winding
    // of its triangles on screen.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    items_.push_back({&mesh, material.texture.get(), model, material.color, material.useVertexColors,
                      material.unlit, blended, mirrored, Faces::Both});
}

bool InstanceBatcher::Translucent(const Mesh& mesh) {
    return std::any_of(mesh.GetColors().begin(), mesh.GetColors().end(),
                       [](const glm::vec4& c) { return c.a < 1.0f; });
}

void InstanceBatcher::Clear() {
    items_.clear();
    order_.clear();
    calls_.clear();
    meshes_.clear();
}

// A centre at or behind the camera gives 0, which Prepare takes as no usable size, so the full
// mesh stays. Otherwise, with a 540 pixel wide viewport, w = 1 and an axis reaching 0.1 across in
// clip space, the half-extent is 0.1 * 270 = 27 and the result 54.
float InstanceBatcher::PixelsAcross(const Bounds& bounds, const glm::mat4& mvp, glm::ivec2 viewport) {
    const float w = (mvp * glm::vec4(bounds.center, 1.0f)).w;
    if (w <= 1e-6f) return 0.0f;
    // Each axis's half-extent in pixels at the centre's depth; the longest, doubled.
    const glm::vec2 half = glm::vec2(viewport) * 0.5f;
    float most = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A matrix column is where that axis's unit vector lands in clip space, so scaling it by
        // the extent gives the half-axis without projecting corners.
        const glm::vec4 v = mvp[axis] * bounds.extents[axis];
        most = std::max(most, glm::length(glm::vec2(v.x, v.y) * half) / w);
    }
    return 2.0f * most;
}

// In GL clip space a point is in front of the near plane when z + w > 0. With 2 at the centre and
// axes adding up to 2.2, the least value is -0.2, so the box reaches the plane.
bool InstanceBatcher::ReachesNearPlane(const Bounds& bounds, const glm::mat4& mvp) {
    // z + w in clip space is linear over the box: its least value at a corner is the centre's less the axes'.
    const glm::vec4 row = glm::row(mvp, 2) + glm::row(mvp, 3);
    float least = glm::dot(row, glm::vec4(bounds.center, 1.0f));
    for (int axis = 0; axis < 3; ++axis) least -= bounds.extents[axis] * std::abs(row[axis]);
    return least <= 0.0f;
}

// Turns the items into draw calls. Each call covers a stretch of order_, which lists item indices
// in drawing order. Opaque items P, Q, P followed by blended Q, Q give the order 0, 2, 1, 3, 4 and
// three calls: P twice, Q once, then blended Q twice. It runs after the last Add and before Draw,
// with the same view-projection matrix, since culling is decided here. The returned list has one
// mesh per call, so a mesh can appear more than once.
const std::vector<const Mesh*>& InstanceBatcher::Prepare(const glm::mat4& vp, glm::ivec2 viewport) {
    order_.clear();
    calls_.clear();
    meshes_.clear();
    for (Item& item : items_) {
        item.faces = Faces::Both;
        const bool mayCull = !item.blended && item.mesh->IsClosed();
        if (!item.mesh->GetStandIn() && !mayCull) continue;
        const glm::mat4 mvp = vp * item.model;
        if (item.mesh->GetStandIn()) {
            const float pixels = PixelsAcross(item.mesh->GetBounds(), mvp, viewport);
            if (pixels > 0.0f && pixels < item.mesh->GetStandInBelowPixels())
                item.mesh = item.mesh->GetStandIn();
        }
        // Seen from inside, or cut open by the near plane, a closed mesh shows its far side.
        if (!item.blended && item.mesh->IsClosed() && !ReachesNearPlane(item.mesh->GetBounds(), mvp))
            item.faces = item.mirrored ? Faces::FrontCounterClockwise : Faces::FrontClockwise;
    }
    const auto sameCall = [this](uint32_t a, uint32_t b) {
        return items_[a].mesh == items_[b].mesh && items_[a].texture == items_[b].texture &&
               items_[a].faces == items_[b].faces;
    };
    const auto count = static_cast<uint32_t>(items_.size());
    bool blendedRun = false;  // the last call holds blended items
    for (uint32_t i = 0; i < count;) {
        if (items_[i].blended) {
            order_.push_back(i);
            // Blended items join only a call directly before them, because their result depends on
            // drawing order. blendedRun being true also guarantees that calls_ is not empty.
            if (blendedRun && sameCall(order_[calls_.back().first], i))
                ++calls_.back().count;
            else
                calls_.push_back({items_[i].mesh, items_[i].texture, static_cast<uint32_t>(order_.size() - 1),
                                  1, true, Faces::Both});
            blendedRun = true;
            ++i;
            continue;
        }
        // A run of opaque items: gather each mesh and texture's items (submission order within), the groups
        // in the order of their first item.
        uint32_t end = i;
        while (end < count && !items_[end].blended) ++end;
        scratch_.clear();
        for (uint32_t k = i; k < end; ++k) scratch_.push_back(k);
        // Sorting brings equal mesh, texture and faces together. std::less gives a total order
        // even for pointers to unrelated objects, and the index as last key puts each group's
        // earliest item first.
        std::sort(scratch_.begin(), scratch_.end(), [this](uint32_t a, uint32_t b) {
            const Item &x = items_[a], &y = items_[b];
            if (x.mesh != y.mesh) return std::less<const Mesh*>()(x.mesh, y.mesh);
            if (x.texture != y.texture) return std::less<const Texture*>()(x.texture, y.texture);
            if (x.faces != y.faces) return x.faces < y.faces;
            return a < b;
        });
        const size_t firstCall = calls_.size();
        for (uint32_t start = 0; start < scratch_.size();) {
            uint32_t stop = start + 1;
            while (stop < scratch_.size() && sameCall(scratch_[start], scratch_[stop])) ++stop;
            // For now the call's first is a position in scratch_; the loop after the next sort
            // turns it into a position in order_.
            calls_.push_back({items_[scratch_[start]].mesh, items_[scratch_[start]].texture, start,
                              stop - start, false, items_[scratch_[start]].faces});
            start = stop;
        }
        // Address order can differ from run to run, so the groups are put back in the order of
        // their earliest item. This must happen while first still points into scratch_.
        std::sort(calls_.begin() + static_cast<std::ptrdiff_t>(firstCall), calls_.end(),
                  [this](const Call& a, const Call& b) { return scratch_[a.first] < scratch_[b.first]; });
        for (size_t c = firstCall; c < calls_.size(); ++c) {
            Call& call = calls_[c];
            const auto from = scratch_.begin() + call.first;
            call.first = static_cast<uint32_t>(order_.size());
            order_.insert(order_.end(), from, from + call.count);
        }
        // The last call is now opaque, so the next blended item has to start a new one.
        blendedRun = false;
        i = end;
    }
    for (const Call& c : calls_) meshes_.push_back(c.mesh);
    return meshes_;
}

// The pointers are recorded in the bound vertex array, so the mesh's must be bound first. The
// starting instance is reached through the byte offset, as the draw call takes none. The colour, a
// = 4, goes to location 8 from byte 64 of the instance.
void InstanceBatcher::BindInstanceAttributes(unsigned instanceBuffer, std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t base = firstInstance * sizeof(Instance);
    for (GLuint a = 0; a < kAttributeCount; ++a) {
        const GLuint index = kFirstAttribute + a;
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + a * sizeof(glm::vec4)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(index, 1);
    }
}

// Draws what Prepare laid out, returns the number of calls and empties the batch, so items have to
// be added again for the next frame. With no calls prepared, the items are dropped undrawn.
int InstanceBatcher::Draw(const glm::mat4& vp, const Lighting& lighting) {
    drawnTriangles_ = 0;
    if (!shader_ || calls_.empty()) {
        Clear();
        return 0;
    }
    instances_.clear();
    for (uint32_t index : order_) {
        const Item& item = items_[index];
        Instance in;
        const glm::mat4 mvp = vp * item.model;
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        for (int c = 0; c < 4; ++c) in.mvp[c] = mvp[c];
        in.color = item.color;
        for (int c = 0; c < 3; ++c) in.normal[c] = glm::vec4(normalMat[c], 0.0f);
        // Normals need only three components, so the spare w of the first two columns carries the
        // flags.
        in.normal[0].w = item.vertexColors ? 1.0f : 0.0f;
        in.normal[1].w = item.unlit ? 1.0f : 0.0f;
        instances_.push_back(in);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    // Growing to at least double avoids a new size each time a few items are added: with 1000
    // bytes held, a need of 1100 gives 2000, and one of 3000 gives 3000.
    if (bytes > bufferBytes_) bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
    // A fresh store each frame (orphaning), so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    shader_->Use();
    const int uTextured = shader_->Uniform("uTextured");
    glUniform1i(shader_->Uniform("uTex"), 0);
    // Normalizing a zero vector would give NaN, so a light without direction shines straight down.
    const glm::vec3 dir =
        glm::length(lighting.direction) > 0 ? glm::normalize(lighting.direction) : glm::vec3(0, -1, 0);
    glUniform3fv(shader_->Uniform("uLightDir"), 1, glm::value_ptr(dir));
    const glm::vec3 lightColor = lighting.color * lighting.intensity;
    glUniform3fv(shader_->Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(shader_->Uniform("uAmbient"), 1, glm::value_ptr(lighting.ambient));
    glActiveTexture(GL_TEXTURE0);
    // The pass comes in with blending on and culling off; each changes only where the calls change it.
    bool blending = true;
    Faces faces = Faces::Both;
    for (const Call& c : calls_) {
        if (c.blended != blending) {
            blending = c.blended;
            if (blending)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
        }
        if (c.faces != faces) {
            // Here faces is still the previous call's value: culling is switched on only when
            // coming from Both, while a change between the two windings needs just glFrontFace.
            if (faces == Faces::Both) glEnable(GL_CULL_FACE);
            faces = c.faces;
            if (faces == Faces::Both)
                glDisable(GL_CULL_FACE);
            else
                glFrontFace(faces == Faces::FrontClockwise ? GL_CW : GL_CCW);
        }
        glUniform1i(uTextured, c.texture ? 1 : 0);
        if (c.texture) c.texture->Bind();
        glBindVertexArray(c.mesh->GetGpu().vao);
        // Needed for every call, since the offset depends on where the call's instances begin.
        BindInstanceAttributes(buffer_, c.first);
        glDrawElementsInstanced(GL_TRIANGLES, c.mesh->GetGpu().indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(c.count));
        drawnTriangles_ += c.mesh->GetGpu().indexCount / 3 * static_cast<int>(c.count);
    }
    glBindVertexArray(0);
    // Puts back the state the pass came in with, whatever the last call left, and the default
    // winding.
    if (!blending) glEnable(GL_BLEND);
    if (faces != Faces::Both) glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    // Taken before Clear empties calls_.
    const int calls = static_cast<int>(calls_.size());
    Clear();
    return calls;
}

}  // namespace engine
