#pragma once

// The renderer: one frame of a clear, the 3D draw list and the 2D pass, multisampled, with frame capture.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shape2D.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

namespace engine {

class Window;
class Batcher2D;
class InstanceBatcher;

// Draws one frame: clear, the 3D draw list through a camera, then 2D quads and text on top. Everything is a
// no-op when the window has no GL (null mode), so callers need not check.
//
// A frame: BeginFrame(); Submit(...)...; DrawScene(camera); DrawRect/DrawTexture/DrawText...; EndFrame();
// (immediate GUI here); Present().
class Renderer {
public:
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsActive() const { return active_; }
    Window& GetWindow() { return window_; }
    glm::ivec2 GetDrawableSize() const;

    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    Lighting lighting;

    // Anti-aliasing, from the next BeginFrame: frames are drawn into a framebuffer of this many samples per
    // pixel and resolved into the window's at EndFrame; 1 draws straight into the window's, without
    // multisampling. Clamped to what the driver allows; a driver that refuses gets 1 (logged once).
    void SetSamples(int samples) { samples_ = samples > 1 ? samples : 1; }
    int GetSamples() const { return samples_; }
    // The samples per pixel the next frame is drawn with: 1 when off, refused, or without GL.
    int GetEffectiveSamples() const;

    void BeginFrame();

    // 3D. The material's settings are copied; the mesh and the material's texture must stay alive until
    // DrawScene returns.
    void Submit(const Mesh& mesh, const glm::mat4& model, const Material& material);
    size_t GetSubmittedCount() const;
    // Draws and clears the draw list; the camera's viewport is set to the drawable size.
    void DrawScene(Camera& camera);

    // 2D, in drawable pixels, drawn in call order over the scene.
    void DrawRect(const Rect& rect, const glm::vec4& color);
    // uv (0,0) is the image's bottom-left corner.
    void DrawTexture(const Rect& rect, const Texture& texture, const glm::vec4& tint = glm::vec4(1.0f),
                     const Rect& uv = {0, 0, 1, 1});
    // A solid shape filling rect; cornerRadius (pixels) applies to RoundedRectangle.
    void DrawShape(const Rect& rect, Shape2D shape, const glm::vec4& color, float cornerRadius = 0.0f);
    // A radial fill: the wedge from the top centre, clockwise (or counter-clockwise), covering fillAmount
    // (clamped to 0..1) of a full turn, cut to the rectangle or its ellipse. With a texture, the image is
    // mapped onto rect (uv (0,0) bottom-left) and shows through the wedge. startDegrees moves where the wedge
    // begins (counter-clockwise from the right: 90 top, 180 left, 270 bottom, 0 right).
    void DrawRadialFill(const Rect& rect, float fillAmount, const glm::vec4& color,
                        const Texture* texture = nullptr, Shape2D shape = Shape2D::Rectangle,
                        bool clockwise = true, float startDegrees = 90.0f);
    // Text placed inside rect by anchor; pixelSize is the font's pixel height. Returns the text's size.
    glm::ivec2 DrawText(std::string_view text, const Rect& rect, int pixelSize, const glm::vec4& color,
                        TextAnchor anchor = TextAnchor::UpperLeft);
    // Clipping for 2D drawing; nested rects intersect.
    void PushClipRect(const Rect& rect);
    void PopClipRect();
    TextCache& GetText() { return text_; }

    // Finishes the 2D pass (the immediate GUI may draw after this).
    void EndFrame();
    // Keeps a copy of each presented frame for LastFrame() / SaveLastFrame().
    bool keepLastFrame = false;
    // Captures (if keepLastFrame) and swaps.
    void Present();
    const Image& LastFrame() const { return lastFrame_; }
    bool SaveLastFrame(const std::string& path, std::string* error = nullptr) const;
    // Reads the frame drawn so far (before Present).
    Image ReadPixels() const;
    // Waits until the GPU has finished everything submitted (for measuring).
    void Finish() const;

    struct Stats {
        int drawCalls = 0;
        int quads = 0;
        int triangles = 0;  // 3D, as submitted (culling may skip some)
    };
    // Since BeginFrame: 3D and 2D draw calls, 2D quads and shapes, and 3D triangles.
    Stats GetStats() const;

private:
    void UploadMesh(const Mesh& mesh);
    // The multisampled framebuffer of the frame's size; false (and multisampling off for good) when the
    // driver cannot make it.
    bool PrepareMultisampleTarget(glm::ivec2 size);
    void DeleteMultisampleTarget();
    // Copies the multisampled frame into the window's framebuffer; drawing continues where it was.
    void Resolve() const;

    Window& window_;
    bool active_ = false;
    std::unique_ptr<InstanceBatcher> instances_;  // the 3D draw list
    std::unique_ptr<Batcher2D> batch2D_;
    std::vector<glm::vec2> shapePoints_;  // reused outline of the shape being drawn
    TextCache text_;
    Image lastFrame_;
    std::vector<uint8_t> readScratch_;
    int drawCalls3D_ = 0;
    int triangles3D_ = 0;

    struct MultisampleTarget {
        unsigned fbo = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
        int samples = 0;
    };
    int samples_ = 4;
    int maxSamples_ = 1;
    bool multisampleRefused_ = false;
    MultisampleTarget msaa_;
    bool drawingMultisampled_ = false;  // between BeginFrame and EndFrame, into msaa_
};

}  // namespace engine
