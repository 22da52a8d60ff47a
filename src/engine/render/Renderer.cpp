// The frame: multisampled target and its resolve, mesh upload, the 3D pass through the instance batcher, the
// 2D calls handed to the 2D batch, and frame capture.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/render/Batcher2D.h"
#include "engine/render/GlContext.h"
#include "engine/render/InstanceBatcher.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// One interleaved vertex as uploaded: 12 floats, 48 bytes, with position at byte 0, normal at 12,
// colour at 24 and texture coordinates at 40. UploadMesh passes these offsets to the attributes,
// so the two must change together.
struct Vertex3D {
    float px, py, pz, nx, ny, nz, r, g, b, a, u, v;
};

// Vertex attribute `index` of the bound array: `size` floats at `offset` in each vertex of `stride` bytes.
void FloatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset into
    // it, hence the cast.
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace

Renderer::Renderer(Window& window)
    : window_(window),
      instances_(std::make_unique<InstanceBatcher>(window.HasGL())),
      batch2D_(std::make_unique<Batcher2D>(window)) {
    // In null mode active_ stays false and no GL call is made here; both batchers exist all the
    // same, so methods can use them without a null test.
    if (!window_.HasGL()) return;
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    maxSamples_ = static_cast<int>(most);
    active_ = true;
}

Renderer::~Renderer() {
    // The GL names are deleted only while there is a context generation to delete them in.
    if (active_ && GlContext::CurrentGeneration() != 0) DeleteMultisampleTarget();
}

int Renderer::GetEffectiveSamples() const {
    if (!active_ || samples_ <= 1 || multisampleRefused_) return 1;
    // A request for 8 samples on a driver that allows 4 gives 4; the outer max keeps the result at
    // 1 or more whatever the driver reported.
    return std::max(1, std::min(samples_, maxSamples_));
}

// Called every BeginFrame, so a target whose size and sample count still match is reused.
// Otherwise it is rebuilt from scratch, and framebuffer 0 is left bound for the caller to replace.
bool Renderer::PrepareMultisampleTarget(glm::ivec2 size) {
    const int samples = GetEffectiveSamples();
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
        // Makes GetEffectiveSamples return 1 from now on, so later frames neither retry nor log
        // again.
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
    // Zeroed names make a second call harmless and force the next Prepare to build a new target.
    msaa_ = MultisampleTarget{};
}

void Renderer::Resolve() const {
    if (!drawingMultisampled_) return;
    glDisable(GL_SCISSOR_TEST);  // a blit is clipped by it
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are equal because a multisampled blit may not scale. The
    // blit itself combines the samples; only colour is copied, so the window's depth buffer is
    // untouched.
    glBlitFramebuffer(0, 0, msaa_.size.x, msaa_.size.y, 0, 0, msaa_.size.x, msaa_.size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Binds the target for both reading and drawing again, so drawing can go on after a mid-frame
    // resolve.
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_.fbo);
}

size_t Renderer::GetSubmittedCount() const {
    return instances_->size();
}

glm::ivec2 Renderer::GetDrawableSize() const {
    return window_.GetDrawableSize();
}

void Renderer::BeginFrame() {
    // The lists and counters are reset in null mode too, before the check for GL.
    instances_->Clear();
    batch2D_->Reset();
    drawCalls3D_ = 0;
    triangles3D_ = 0;
    text_.NextFrame();
    if (!active_) return;
    glm::ivec2 size = GetDrawableSize();
    // Fixed here for the whole frame: a SetSamples call made later waits for the next BeginFrame.
    drawingMultisampled_ = PrepareMultisampleTarget(size);
    glBindFramebuffer(GL_FRAMEBUFFER, drawingMultisampled_ ? msaa_.fbo : 0);
    if (drawingMultisampled_)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    glViewport(0, 0, size.x, size.y);
    // glClear is limited by the scissor rectangle, so a clip left over from earlier drawing would
    // leave part of the frame uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Submit(const Mesh& mesh, const glm::mat4& model, const Material& material) {
    // Meshes without triangles never enter the list. The rest are only recorded here; their GPU
    // upload waits for DrawScene.
    if (!active_ || mesh.GetTriangles().empty()) return;
    instances_->Add(mesh, model, material);
}

// Brings a mesh's GPU buffers up to date with its version number: nothing happens when they match,
// buffers are created on first use or after a context change, and otherwise the whole vertex and
// index data is replaced.
void Renderer::UploadMesh(const Mesh& mesh) {
    Mesh::Gpu& g = mesh.GetGpu();
    if (g.vao && !GlContext::Alive(g.context)) g = Mesh::Gpu{};  // buffers of a context that is gone
    if (g.vao && g.version == mesh.GetVersion()) return;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        g.context = GlContext::CurrentGeneration();
    }
    const auto& pos = mesh.GetVertices();
    const auto& nrm = mesh.GetNormals();
    const auto& col = mesh.GetColors();
    const auto& uv = mesh.GetUVs();
    std::vector<Vertex3D> verts(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        // Attribute arrays may be shorter than the positions; missing entries become an upward
        // normal, white and (0, 0).
        glm::vec3 n = i < nrm.size() ? nrm[i] : glm::vec3(0, 1, 0);
        glm::vec4 c = i < col.size() ? col[i] : glm::vec4(1.0f);
        glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        verts[i] = {pos[i].x, pos[i].y, pos[i].z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x, t.y};
    }
    // The vertex array records the element buffer binding and the attribute setup, so it must be
    // bound before both.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex3D)), verts.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.GetTriangles().size() * sizeof(uint32_t)),
                 mesh.GetTriangles().data(), GL_DYNAMIC_DRAW);
    const GLsizei stride = sizeof(Vertex3D);
    FloatAttribute(0, 3, stride, offsetof(Vertex3D, px));
    FloatAttribute(1, 3, stride, offsetof(Vertex3D, nx));
    FloatAttribute(2, 4, stride, offsetof(Vertex3D, r));
    FloatAttribute(3, 2, stride, offsetof(Vertex3D, u));
    g.indexCount = static_cast<int>(mesh.GetTriangles().size());
    // Recorded last; until the mesh's version changes, further calls return early.
    g.version = mesh.GetVersion();
}

void Renderer::DrawScene(Camera& camera) {
    if (!active_) {
        instances_->Clear();
        return;
    }
    glm::ivec2 size = GetDrawableSize();
    // A zero size, as a minimised window can have, leaves the camera's previous viewport in place.
    // This comes before the matrix is read, since the viewport can affect the projection.
    if (size.x > 0 && size.y > 0) camera.SetViewport(size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // editable meshes may be wound either way; the batcher culls closed ones
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Uploads come before Draw, which needs current buffers for the meshes Prepare returned.
    for (const Mesh* mesh : instances_->Prepare(camera.ViewProjectionMatrix(), size)) UploadMesh(*mesh);
    drawCalls3D_ += instances_->Draw(camera.ViewProjectionMatrix(), lighting);
    triangles3D_ += instances_->GetDrawnTriangles();
}

void Renderer::DrawRect(const Rect& rect, const glm::vec4& color) {
    // A plain rectangle is a quad with the batch's white texture, so it takes the same path as
    // images.
    if (active_) batch2D_->Quad(rect, {0, 0, 1, 1}, color, batch2D_->GetWhite());
}

void Renderer::DrawShape(const Rect& rect, Shape2D shape, const glm::vec4& color, float cornerRadius) {
    if (!active_ || rect.width <= 0 || rect.height <= 0) return;
    if (shape == Shape2D::Rectangle) {
        DrawRect(rect, color);
        return;
    }
    // The outline goes into the shared shapePoints_, which the next shape overwrites, and is drawn
    // as a fan around the rectangle's centre.
    if (shape == Shape2D::Ellipse)
        EllipseOutline(rect, shapePoints_);
    else
        RoundedRectangleOutline(rect, cornerRadius, shapePoints_);
    batch2D_->Fan(rect.Center(), shapePoints_, rect, color, batch2D_->GetWhite());
}

void Renderer::DrawRadialFill(const Rect& rect, float fillAmount, const glm::vec4& color,
                              const Texture* texture, Shape2D shape, bool clockwise, float startDegrees) {
    if (!active_) return;
    RadialFillOutline(rect, fillAmount, shape, clockwise, startDegrees, shapePoints_);
    // An empty outline means there is no wedge to draw.
    if (shapePoints_.empty()) return;
    batch2D_->Fan(rect.Center(), shapePoints_, rect, color, texture ? *texture : batch2D_->GetWhite());
}

void Renderer::DrawTexture(const Rect& rect, const Texture& texture, const glm::vec4& tint, const Rect& uv) {
    batch2D_->Quad(rect, uv, tint, texture);
}

glm::ivec2 Renderer::DrawText(std::string_view text, const Rect& rect, int pixelSize, const glm::vec4& color,
                              TextAnchor anchor) {
    // Looked up before the check for GL because the size is returned either way.
    const TextCache::Entry& e = text_.Get(text, pixelSize);
    if (!active_ || !e.texture) return e.size;
    const int a = static_cast<int>(anchor);
    // Relies on the anchors being numbered row by row, three to a row: value 5 gives col 2 and row
    // 1, so right and middle.
    const int col = a % 3, row = a / 3;  // col: left/center/right; row: upper/middle/lower
    float w = static_cast<float>(e.size.x), h = static_cast<float>(e.size.y);
    // With rect.x 10, width 100 and text 40 wide, x is 10, 40 or 70 for left, centre and right.
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
    // y grows upwards, so the upper row starts at the rectangle's top edge less the text height.
    float y = row == 0 ? rect.y + rect.height - h : row == 1 ? rect.y + (rect.height - h) * 0.5f : rect.y;
    // Whole pixels keep glyphs crisp.
    batch2D_->Quad({std::round(x), std::round(y), w, h}, {0, 0, 1, 1}, color, *e.texture);
    return e.size;
}

void Renderer::PushClipRect(const Rect& rect) {
    batch2D_->PushClipRect(rect);
}

void Renderer::PopClipRect() {
    batch2D_->PopClipRect();
}

Renderer::Stats Renderer::GetStats() const {
    return {drawCalls3D_ + batch2D_->GetDrawCalls(), batch2D_->GetShapes(), triangles3D_};
}

void Renderer::EndFrame() {
    // Queued 2D drawing has to reach the multisampled target before it is resolved.
    batch2D_->Flush();
    if (!drawingMultisampled_) return;
    Resolve();
    // Whatever draws next, such as the GUI hooks, goes straight to the window's framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawingMultisampled_ = false;
}

Image Renderer::ReadPixels() const {
    if (!active_) return {};
    glm::ivec2 size = GetDrawableSize();
    if (!drawingMultisampled_) return ReadFramebuffer(size.x, size.y);
    // Mid-frame: what was drawn so far, read from the window's framebuffer.
    Resolve();
    // glReadPixels cannot read a multisampled framebuffer, so the resolved copy is read and the
    // target is then bound again.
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
    // Captured before the swap, after which the back buffer's contents are undefined. Anything
    // drawn since EndFrame is included.
    if (keepLastFrame) {
        glm::ivec2 size = GetDrawableSize();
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
