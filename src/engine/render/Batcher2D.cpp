// The 2D batch: vertices gathered on the CPU, uploaded and drawn at each texture or clip change and at the
// end of the 2D pass.
#include "engine/render/Batcher2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>

#include "engine/render/GlContext.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// The offset is in bytes into the buffer bound to GL_ARRAY_BUFFER, and the result is recorded in
// the bound vertex array, so both must be bound before the call.
void FloatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

// Rects that do not overlap give a zero size, not a negative one, which glScissor would reject: x
// spans 0 to 10 and 20 to 25 give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Batcher2D::Batcher2D(const Window& window) : window_(window) {
    vertices_.reserve(6 * 256);
    // Leaving here keeps active_ false, which is what makes Quad, Fan and Flush do nothing in null
    // mode.
    if (!window_.HasGL()) return;
    shader_ = std::make_unique<Shader>("2d", shaders::k2DVertex, shaders::k2DFragment);
    white_ = Texture::Solid(255, 255, 255, 255);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers the attribute layout together with vbo_, so Flush only has to
    // bind it again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    FloatAttribute(0, 2, sizeof(Vertex), offsetof(Vertex, x));
    FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, u));
    FloatAttribute(2, 4, sizeof(Vertex), offsetof(Vertex, r));
    glBindVertexArray(0);
    active_ = true;
}

Batcher2D::~Batcher2D() {
    if (active_ && GlContext::CurrentGeneration() != 0) {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
}

// A batch holds one texture, so changing it draws what was gathered with the old one first. Only
// the address is kept: the texture must stay alive until the next Flush.
void Batcher2D::UseTexture(const Texture& tex) {
    if (texture_ && texture_ != &tex) Flush();
    texture_ = &tex;
}

// An empty or negative rect is dropped before it can change the texture or the shape count. With
// uv {0, 0, 0.5, 0.5}, u runs from 0 to 0.5 and v from 1 at y0 to 0.5 at y1.
void Batcher2D::Quad(const Rect& r, const Rect& uv, const glm::vec4& c, const Texture& tex) {
    if (!active_ || r.width <= 0 || r.height <= 0) return;
    UseTexture(tex);
    // Texture rows are stored top first, so image v maps to 1 - v.
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1.0f - uv.y, v1 = 1.0f - (uv.y + uv.height);
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
        d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    // Two triangles share the diagonal from a to d.
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    ++shapes_;
}

// n points give n - 1 triangles, each starting at the centre: a square's four corners with the
// first repeated give 4 triangles, 12 vertices. The size check also keeps the uv division below
// from dividing by zero.
void Batcher2D::Fan(const glm::vec2& centre, const std::vector<glm::vec2>& points, const Rect& rect,
                    const glm::vec4& c, const Texture& tex) {
    if (!active_ || points.size() < 2 || rect.width <= 0 || rect.height <= 0) return;
    UseTexture(tex);
    // uv from the position inside rect; texture rows are stored top first.
    auto vertex = [&](const glm::vec2& p) {
        float u = (p.x - rect.x) / rect.width, v = (p.y - rect.y) / rect.height;
        return Vertex{p.x, p.y, u, 1.0f - v, c.r, c.g, c.b, c.a};
    };
    const Vertex mid = vertex(centre);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        vertices_.insert(vertices_.end(), {mid, vertex(points[i]), vertex(points[i + 1])});
    ++shapes_;
}

// The clip is read only when a batch is drawn, so shapes gathered under the old clip must go out
// before the stack changes.
void Batcher2D::PushClipRect(const Rect& rect) {
    Flush();
    clipStack_.push_back(clipStack_.empty() ? rect : Intersect(clipStack_.back(), rect));
}

// A pop on an empty stack still flushes but changes no clip.
void Batcher2D::PopClipRect() {
    Flush();
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// The top of the stack is already the intersection of the whole nest, so it alone sets the
// scissor; an empty stack means no clipping.
void Batcher2D::ApplyClip() {
    if (clipStack_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& c = clipStack_.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
              static_cast<GLsizei>(std::ceil(c.width)), static_cast<GLsizei>(std::ceil(c.height)));
}

void Batcher2D::Flush() {
    if (!active_ || vertices_.empty()) {
        // In null mode PushClipRect and PopClipRect still come through here, so this path must
        // touch no GL.
        vertices_.clear();
        texture_ = nullptr;
        return;
    }
    glm::ivec2 size = window_.GetDrawableSize();
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5 leaves
    // 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ApplyClip();
    shader_->Use();
    glUniform2f(shader_->Uniform("uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(shader_->Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    texture_->Bind();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // The scissor test also limits glClear, so it must not stay on for later passes.
    glDisable(GL_SCISSOR_TEST);
    ++drawCalls_;
    vertices_.clear();
    texture_ = nullptr;
}

// Gathered vertices are dropped undrawn, so Flush has to come first if they are to be seen.
void Batcher2D::Reset() {
    vertices_.clear();
    clipStack_.clear();
    texture_ = nullptr;
    drawCalls_ = 0;
    shapes_ = 0;
}

}  // namespace engine
