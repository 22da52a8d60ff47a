#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

constexpr const char* k2DVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

constexpr const char* k2DFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

struct Vertex3D {
    float px, py, pz, nx, ny, nz, r, g, b, a, u, v;
};

// Vertex attribute `index` of the bound array: `size` floats at `offset` in each vertex of `stride` bytes.
void FloatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

Renderer::Renderer(Window& window)
    : window_(window), instances_(std::make_unique<InstanceBatcher>(window.HasGL())) {
    batch_.reserve(6 * 256);
    if (!window_.HasGL()) return;
    shader2D_ = std::make_unique<Shader>("2d", k2DVertex, k2DFragment);
    white_ = Texture::Solid(255, 255, 255, 255);
    glGenVertexArrays(1, &vao2D_);
    glGenBuffers(1, &vbo2D_);
    glBindVertexArray(vao2D_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo2D_);
    FloatAttribute(0, 2, sizeof(Vertex2D), offsetof(Vertex2D, x));
    FloatAttribute(1, 2, sizeof(Vertex2D), offsetof(Vertex2D, u));
    FloatAttribute(2, 4, sizeof(Vertex2D), offsetof(Vertex2D, r));
    glBindVertexArray(0);
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    maxSamples_ = static_cast<int>(most);
    active_ = true;
}

Renderer::~Renderer() {
    if (active_ && GlContext::CurrentGeneration() != 0) {
        DeleteMultisampleTarget();
        glDeleteBuffers(1, &vbo2D_);
        glDeleteVertexArrays(1, &vao2D_);
    }
}

int Renderer::effectiveSamples() const {
    if (!active_ || samples_ <= 1 || multisampleRefused_) return 1;
    return std::max(1, std::min(samples_, maxSamples_));
}

bool Renderer::PrepareMultisampleTarget(glm::ivec2 size) {
    const int samples = effectiveSamples();
    if (samples <= 1) return false;
    if (msaa_.fbo && msaa_.size == size && msaa_.samples == samples) return true;
    DeleteMultisampleTarget();
    glGenFramebuffers(1, &msaa_.fbo);
    glGenRenderbuffers(1, &msaa_.color);
    glGenRenderbuffers(1, &msaa_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        DeleteMultisampleTarget();
        multisampleRefused_ = true;
        Log::Warning("[Renderer] no {}-sample framebuffer (status 0x{:x}); drawing without anti-aliasing",
                     samples, status);
        return false;
    }
    msaa_.size = size;
    msaa_.samples = samples;
    return true;
}

void Renderer::DeleteMultisampleTarget() {
    if (msaa_.fbo) glDeleteFramebuffers(1, &msaa_.fbo);
    if (msaa_.color) glDeleteRenderbuffers(1, &msaa_.color);
    if (msaa_.depth) glDeleteRenderbuffers(1, &msaa_.depth);
    msaa_ = MultisampleTarget{};
}

void Renderer::Resolve() const {
    if (!drawingMultisampled_) return;
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by it
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, msaa_.size.x, msaa_.size.y, 0, 0, msaa_.size.x, msaa_.size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_.fbo);
}

size_t Renderer::submittedCount() const {
    return instances_->size();
}

glm::ivec2 Renderer::drawableSize() const {
    return window_.drawableSize();
}

void Renderer::BeginFrame() {
    instances_->Clear();
    batch_.clear();
    clipStack_.clear();
    batchTexture_ = nullptr;
    stats_ = {};
    text_.NextFrame();
    if (!active_) return;
    glm::ivec2 size = drawableSize();
    drawingMultisampled_ = PrepareMultisampleTarget(size);
    glBindFramebuffer(GL_FRAMEBUFFER, drawingMultisampled_ ? msaa_.fbo : 0);
    if (drawingMultisampled_)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Submit(const Mesh& mesh, const glm::mat4& model, const Material& material) {
    if (!active_ || mesh.triangles().empty()) return;
    instances_->Add(mesh, model, material);
}

void Renderer::UploadMesh(const Mesh& mesh) {
    Mesh::Gpu& g = mesh.gpu();
    if (g.vao && !GlContext::Alive(g.context)) g = Mesh::Gpu{};  // buffers of a context that is gone
    if (g.vao && g.version == mesh.version()) return;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        g.context = GlContext::CurrentGeneration();
    }
    const auto& pos = mesh.vertices();
    const auto& nrm = mesh.normals();
    const auto& col = mesh.colors();
    const auto& uv = mesh.uv();
    std::vector<Vertex3D> verts(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        glm::vec3 n = i < nrm.size() ? nrm[i] : glm::vec3(0, 1, 0);
        glm::vec4 c = i < col.size() ? col[i] : glm::vec4(1.0f);
        glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        verts[i] = {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex3D)), verts.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                 mesh.triangles().data(), GL_DYNAMIC_DRAW);
    const GLsizei stride = sizeof(Vertex3D);
    FloatAttribute(0, 3, stride, offsetof(Vertex3D, px));
    FloatAttribute(1, 3, stride, offsetof(Vertex3D, nx));
    FloatAttribute(2, 4, stride, offsetof(Vertex3D, r));
    FloatAttribute(3, 2, stride, offsetof(Vertex3D, u));
    g.indexCount = static_cast<int>(mesh.triangles().size());
    g.version = mesh.version();
}

void Renderer::DrawScene(Camera& camera) {
    if (!active_) {
        instances_->Clear();
        return;
    }
    glm::ivec2 size = drawableSize();
    if (size.x > 0 && size.y > 0) camera.SetViewport(size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // editable meshes may be wound either way
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Mesh* mesh : instances_->Prepare()) UploadMesh(*mesh);
    stats_.drawCalls += instances_->Draw(camera.ViewProjectionMatrix(), lighting);
}

void Renderer::Quad(const Rect& r, const Rect& uv, const glm::vec4& c, const Texture& tex) {
    if (!active_ || r.width <= 0 || r.height <= 0) return;
    if (batchTexture_ && batchTexture_ != &tex) Flush2D();
    batchTexture_ = &tex;
    // Texture rows are stored top first, so image v maps to 1 - v.
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1.0f - uv.y, v1 = 1.0f - (uv.y + uv.height);
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Vertex2D a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
        d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
    batch_.insert(batch_.end(), {a, b, d, a, d, e});
    ++stats_.quads;
}

void Renderer::DrawRect(const Rect& rect, const glm::vec4& color) {
    if (active_) Quad(rect, {0, 0, 1, 1}, color, *white_);
}

void Renderer::Fan(const glm::vec2& centre, const std::vector<glm::vec2>& points, const Rect& rect,
                   const glm::vec4& c, const Texture& tex) {
    if (!active_ || points.size() < 2 || rect.width <= 0 || rect.height <= 0) return;
    if (batchTexture_ && batchTexture_ != &tex) Flush2D();
    batchTexture_ = &tex;
    // uv from the position inside rect; texture rows are stored top first.
    auto vertex = [&](const glm::vec2& p) {
        float u = (p.x - rect.x) / rect.width, v = (p.y - rect.y) / rect.height;
        return Vertex2D{p.x, p.y, u, 1.0f - v, c.r, c.g, c.b, c.a};
    };
    const Vertex2D mid = vertex(centre);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        batch_.insert(batch_.end(), {mid, vertex(points[i]), vertex(points[i + 1])});
    ++stats_.quads;
}

namespace {
// Distance from the centre of a (half-size hw, hh) shape to its outline in direction (dx, dy), a unit vector.
float Reach(Shape2D shape, float hw, float hh, float dx, float dy) {
    if (shape == Shape2D::Ellipse) return 1.0f / std::sqrt((dx * dx) / (hw * hw) + (dy * dy) / (hh * hh));
    float tx = std::abs(dx) > 1e-9f ? hw / std::abs(dx) : 1e30f;
    float ty = std::abs(dy) > 1e-9f ? hh / std::abs(dy) : 1e30f;
    return std::min(tx, ty);
}
}  // namespace

void Renderer::DrawShape(const Rect& rect, Shape2D shape, const glm::vec4& color, float cornerRadius) {
    if (!active_ || rect.width <= 0 || rect.height <= 0) return;
    if (shape == Shape2D::Rectangle) {
        DrawRect(rect, color);
        return;
    }
    const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    shapePoints_.clear();
    if (shape == Shape2D::Ellipse) {
        const int n = 64;
        for (int i = 0; i <= n; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            shapePoints_.push_back(centre +
                                   glm::vec2(std::cos(a) * rect.width, std::sin(a) * rect.height) * 0.5f);
        }
    } else {
        float r = std::clamp(cornerRadius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
        // Corner centres, counter-clockwise from the bottom right, each with a quarter arc.
        const glm::vec2 corners[4] = {{rect.x + rect.width - r, rect.y + r},
                                      {rect.x + rect.width - r, rect.y + rect.height - r},
                                      {rect.x + r, rect.y + rect.height - r},
                                      {rect.x + r, rect.y + r}};
        const int steps = 8;
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= steps; ++i) {
                float a = 1.5707963f * (static_cast<float>(k) - 1.0f + static_cast<float>(i) / steps);
                shapePoints_.push_back(corners[k] + glm::vec2(std::cos(a), std::sin(a)) * r);
            }
        shapePoints_.push_back(shapePoints_.front());
    }
    Fan(centre, shapePoints_, rect, color, *white_);
}

void Renderer::DrawRadialFill(const Rect& rect, float fillAmount, const glm::vec4& color,
                              const Texture* texture, Shape2D shape, bool clockwise, float startDegrees) {
    if (!active_ || rect.width <= 0 || rect.height <= 0) return;
    fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillAmount <= 0.0f) return;
    const Shape2D outline = shape == Shape2D::Ellipse ? Shape2D::Ellipse : Shape2D::Rectangle;
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const glm::vec2 centre(rect.x + hw, rect.y + hh);
    const float start = glm::radians(startDegrees);
    const float sweep = 6.2831853f * fillAmount * (clockwise ? -1.0f : 1.0f);
    // Sample the outline finely, and exactly at the rectangle's corners, so the wedge is cut straight.
    shapePoints_.clear();
    const int n = 96;
    auto add = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        shapePoints_.push_back(centre + glm::vec2(dx, dy) * Reach(outline, hw, hh, dx, dy));
    };
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                   std::atan2(-hh, hw)};
    for (int i = 0; i <= n; ++i) {
        float a0 = start + sweep * static_cast<float>(i) / n;
        add(a0);
        if (i == n || outline != Shape2D::Rectangle) continue;
        float a1 = start + sweep * static_cast<float>(i + 1) / n;
        for (float c : cornerAngles)
            for (int turn = -2; turn <= 2; ++turn) {
                float ca = c + 6.2831853f * static_cast<float>(turn);
                if ((ca - a0) * (ca - a1) < 0.0f) add(ca);
            }
    }
    Fan(centre, shapePoints_, rect, color, texture ? *texture : *white_);
}

void Renderer::DrawTexture(const Rect& rect, const Texture& texture, const glm::vec4& tint, const Rect& uv) {
    Quad(rect, uv, tint, texture);
}

glm::ivec2 Renderer::DrawText(std::string_view text, const Rect& rect, int pixelSize, const glm::vec4& color,
                              TextAnchor anchor) {
    const TextCache::Entry& e = text_.Get(text, pixelSize);
    if (!active_ || !e.texture) return e.size;
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;  // col: left/center/right; row: upper/middle/lower
    float w = static_cast<float>(e.size.x), h = static_cast<float>(e.size.y);
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
    float y = row == 0 ? rect.y + rect.height - h : row == 1 ? rect.y + (rect.height - h) * 0.5f : rect.y;
    // Whole pixels keep glyphs crisp.
    Quad({std::round(x), std::round(y), w, h}, {0, 0, 1, 1}, color, *e.texture);
    return e.size;
}

void Renderer::PushClipRect(const Rect& rect) {
    Flush2D();
    clipStack_.push_back(clipStack_.empty() ? rect : Intersect(clipStack_.back(), rect));
}

void Renderer::PopClipRect() {
    Flush2D();
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void Renderer::ApplyClip() {
    if (clipStack_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& c = clipStack_.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
              static_cast<GLsizei>(std::ceil(c.width)), static_cast<GLsizei>(std::ceil(c.height)));
}

void Renderer::Flush2D() {
    if (!active_ || batch_.empty()) {
        batch_.clear();
        batchTexture_ = nullptr;
        return;
    }
    glm::ivec2 size = drawableSize();
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ApplyClip();
    shader2D_->Use();
    glUniform2f(shader2D_->Uniform("uScreen"), static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1i(shader2D_->Uniform("uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    batchTexture_->Bind();
    glBindVertexArray(vao2D_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo2D_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex2D)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    ++stats_.drawCalls;
    batch_.clear();
    batchTexture_ = nullptr;
}

void Renderer::EndFrame() {
    Flush2D();
    if (!drawingMultisampled_) return;
    Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawingMultisampled_ = false;
}

Image Renderer::ReadPixels() const {
    if (!active_) return {};
    glm::ivec2 size = drawableSize();
    if (!drawingMultisampled_) return ReadFramebuffer(size.x, size.y);
    // Mid-frame: what was drawn so far, read from the window's framebuffer.
    Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    Image image = ReadFramebuffer(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_.fbo);
    return image;
}

void Renderer::Finish() const {
    if (active_) glFinish();
}

void Renderer::Present() {
    if (!active_) return;
    if (drawingMultisampled_) EndFrame();  // a frame that was not ended is resolved first
    if (keepLastFrame) {
        glm::ivec2 size = drawableSize();
        ReadFramebufferInto(lastFrame_, readScratch_, size.x, size.y);
    }
    window_.SwapBuffers();
}

bool Renderer::SaveLastFrame(const std::string& path, std::string* error) const {
    if (lastFrame_.empty()) {
        if (error)
            *error = active_ ? "no frame was kept (keepLastFrame off or nothing presented)"
                             : "no frame to save: rendering is off (null mode)";
        return false;
    }
    return WritePng(path, lastFrame_, error);
}

}  // namespace engine
