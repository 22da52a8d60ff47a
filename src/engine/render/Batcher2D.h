#pragma once

// The 2D batch: quads and triangle fans in drawable pixels, gathered in call order and drawn in one call per
// run that shares a texture and a clip rectangle.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Shape2D.h"
#include "engine/render/Texture.h"

namespace engine {

class Shader;
class Window;

class Batcher2D {
public:
    // Needs a current GL context when the window has one; without (null mode) everything is a no-op.
    explicit Batcher2D(const Window& window);
    ~Batcher2D();
    Batcher2D(const Batcher2D&) = delete;
    Batcher2D& operator=(const Batcher2D&) = delete;

    // The 1 x 1 white texture untextured drawing uses; only with GL.
    const Texture& GetWhite() const { return *white_; }

    // uv (0,0) is the image's bottom-left corner.
    void Quad(const Rect& rect, const Rect& uv, const glm::vec4& color, const Texture& tex);
    // A convex fan around centre through points (closed when the last equals the first); each vertex's uv is
    // its place inside rect.
    void Fan(const glm::vec2& centre, const std::vector<glm::vec2>& points, const Rect& rect,
             const glm::vec4& color, const Texture& tex);
    // Clipping; nested rects intersect.
    void PushClipRect(const Rect& rect);
    void PopClipRect();
    // Draws what is gathered.
    void Flush();
    // Drops what is gathered and the clips, and restarts the counts (a new frame).
    void Reset();

    int GetDrawCalls() const { return drawCalls_; }
    int GetShapes() const { return shapes_; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void UseTexture(const Texture& tex);
    void ApplyClip();

    const Window& window_;
    bool active_ = false;
    std::unique_ptr<Shader> shader_;
    std::shared_ptr<Texture> white_;
    unsigned vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    const Texture* texture_ = nullptr;
    std::vector<Rect> clipStack_;
    int drawCalls_ = 0;
    int shapes_ = 0;
};

}  // namespace engine
