/*
 * Turns live particles and the widget draw list into 2D renderer calls, in that order, so widgets
 * cover particles. Particles are projected through the main camera and drawn as discs sized in
 * pixels. Each widget item becomes text, a radial fill, a textured rectangle or a plain shape,
 * with fills and aspect fitting worked out on its rectangle first. Textures come from a cache that
 * lives as long as the drawer and also remembers failed loads.
 */
#include "engine/platform/PresentationDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/AssetStore.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/particles/ParticleSystemComponent.h"
#include "engine/render/CameraComponent.h"
#include "engine/widgets/WidgetDrawItem.h"
#include "engine/widgets/WidgetSubsystem.h"

namespace engine {

namespace {

Rect ToRect(const UIRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Widgets and the renderer list the nine text positions in the same order.
TextAnchor ToAnchor(TextAlignment a) {
    return static_cast<TextAnchor>(static_cast<int>(a));
}

// The part of rect (and of the picture's uv) a horizontal or vertical fill shows.
void LinearFill(const UIImage& image, Rect& rect, Rect& uv) {
    // The rectangle and the uv shrink by the same fraction, so the picture is cropped and not
    // squeezed. A width of 200 filled to 0.25 from origin 1 moves x by 150, leaves a width of 50
    // and shows uv 0.75 to 1. The incoming uv must be the full 0 to 1 range, because its offset is
    // overwritten.
    const float f = image.FillAmount();
    if (image.fillMethod == FillMethod::Horizontal) {
        const float w = rect.width * f;
        if (image.fillOrigin == 1) {
            rect.x += rect.width - w;
            uv.x = 1.0f - f;
        }
        // Assigned last, since the shift above needs the full width.
        rect.width = w;
        uv.width = f;
    } else {
        const float h = rect.height * f;
        if (image.fillOrigin == 1) {
            rect.y += rect.height - h;
            uv.y = 1.0f - f;
        }
        rect.height = h;
        uv.height = f;
    }
}

// The largest rectangle of the picture's aspect centred in rect.
Rect PreserveAspect(const Rect& rect, const Texture& texture) {
    // Guards both divisions by a height below.
    if (texture.GetHeight() <= 0 || rect.height <= 0.0f) return rect;
    const float aspect = static_cast<float>(texture.GetWidth()) / static_cast<float>(texture.GetHeight());
    Rect out = rect;
    // A 300 by 100 rectangle with a square picture has ratio 3 against 1, so the width becomes 100
    // and x moves by 100. A 100 by 300 rectangle with a 2 to 1 picture takes the other branch:
    // height 50, y moved by 125.
    if (rect.width / rect.height > aspect) {
        out.width = rect.height * aspect;
        out.x += (rect.width - out.width) * 0.5f;
    } else {
        out.height = rect.width / aspect;
        out.y += (rect.height - out.height) * 0.5f;
    }
    return out;
}

}  // namespace

PresentationDrawer::PresentationDrawer(WidgetSubsystem& widgets, AssetStore& assets)
    : widgets_(widgets), assets_(assets) {}

void PresentationDrawer::Draw(Renderer& r) {
    DrawParticles(r);
    DrawWidgets(r);
}

void PresentationDrawer::DrawParticles(Renderer& r) {
    CameraComponent* main = CameraComponent::GetMain();
    if (!main) return;
    Camera& cam = main->GetCamera();
    const float heightPx = static_cast<float>(CameraComponent::ScreenSize().y);
    const bool ortho = cam.projection == Camera::Projection::Orthographic;
    // Pixels covered by one world unit at depth 1. With a 1000 pixel high screen and a 90 degree
    // field of view this is 500, so a particle of size 0.2 at depth 4 is 25 pixels wide.
    const float perspective = heightPx / (2.0f * std::tan(glm::radians(cam.fieldOfView) * 0.5f));
    for (ParticleSystemComponent* ps : ParticleSystemComponent::All()) {
        if (!ps->IsEnabled() || !ps->GetGameObject().ActiveInHierarchy()) continue;
        for (const Particle& p : ps->Effect().Particles()) {
            const glm::vec3 s = cam.WorldToScreenPoint(p.position);
            // s.z is the depth, and the range test comes before the perspective size divides by
            // it.
            if (s.z < cam.nearClipPlane || s.z > cam.farClipPlane) continue;
            const float px =
                ortho ? p.size * heightPx / (2.0f * cam.orthographicSize) : p.size * perspective / s.z;
            // Particles under half a pixel or fully transparent are not worth a draw call.
            if (px < 0.5f || p.color.a <= 0.0f) continue;
            r.DrawShape({s.x - px * 0.5f, s.y - px * 0.5f, px, px}, Shape2D::Ellipse, p.color);
        }
    }
}

void PresentationDrawer::DrawWidgets(Renderer& r) {
    for (const WidgetDrawItem& item : widgets_.BuildDrawList()) {
        // The push and pop sit outside DrawItem so that its early returns cannot leave the clip
        // stack unbalanced.
        if (item.clipped) r.PushClipRect(ToRect(item.clipRect));
        DrawItem(r, item);
        if (item.clipped) r.PopClipRect();
    }
}

void PresentationDrawer::DrawItem(Renderer& r, const WidgetDrawItem& item) {
    Rect rect = ToRect(item.screenRect);
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (item.text) {
        const Text& t = *item.text;
        if (t.text.empty() || item.color.a <= 0.0f) return;
        // Rounded to whole pixels and kept at 1 or more: size 14 at scale 1.5 gives 21, while 0.3
        // at scale 1 rounds to 0 and becomes 1.
        const int px = std::max(1, static_cast<int>(std::lround(t.fontSize * item.scaleFactor)));
        r.DrawText(t.text, rect, px, item.color, ToAnchor(t.alignment));
        return;
    }
    if (!item.image) return;
    const UIImage& image = *item.image;
    // Null for an empty path or a failed load; the drawing below then falls back to the item's
    // colour and shape.
    const Texture* texture = image.sprite.empty() ? nullptr : Sprite(image.sprite);
    // Fitted before any fill is applied, so a fill is a fraction of the visible picture and not of
    // the whole widget.
    if (texture && image.preserveAspect) rect = PreserveAspect(rect, *texture);
    const bool filled = image.type == ImageType::Filled;
    if (filled && image.FillAmount() <= 0.0f) return;
    const Shape2D shape = image.shape == ImageShape::Circle             ? Shape2D::Ellipse
                          : image.shape == ImageShape::RoundedRectangle ? Shape2D::RoundedRectangle
                                                                        : Shape2D::Rectangle;
    // Handled before LinearFill, which would treat any method other than Horizontal as vertical.
    // Rounded rectangles are filled as plain rectangles here.
    if (filled && image.fillMethod == FillMethod::Radial360) {
        // Origins 0..3 are bottom, right, top, left.
        static constexpr float kOriginDegrees[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        // The unsigned cast keeps the index within 0 to 3 for any value: 5 wraps to 1, and -1
        // wraps to 3.
        const float start = kOriginDegrees[static_cast<unsigned>(image.fillOrigin) % 4u];
        r.DrawRadialFill(rect, image.FillAmount(), item.color, texture,
                         shape == Shape2D::Ellipse ? Shape2D::Ellipse : Shape2D::Rectangle,
                         image.fillClockwise, start);
        return;
    }
    Rect uv{0, 0, 1, 1};
    if (filled) LinearFill(image, rect, uv);
    // A texture takes precedence over the shape, which matters only for untextured images from
    // here on.
    if (texture) {
        r.DrawTexture(rect, *texture, item.color, uv);
    } else if (shape == Shape2D::Rectangle) {
        r.DrawRect(rect, item.color);
    } else {
        // A quarter of the shorter side rounds the corners of the built-in rounded rectangle.
        r.DrawShape(rect, shape, item.color, 0.25f * std::min(rect.width, rect.height));
    }
}

const Texture* PresentationDrawer::Sprite(const std::string& contentPath) {
    if (auto it = sprites_.find(contentPath); it != sprites_.end()) return it->second.get();
    std::shared_ptr<Texture> texture;
    // A load can fail by returning null or by throwing; both are logged and leave texture null, so
    // one bad sprite does not stop the frame.
    try {
        texture = Texture::Load(assets_.Resolve(contentPath).string());
        if (!texture) Log::Error("[Platform] sprite '{}' could not be read; drawing its colour", contentPath);
    } catch (const std::exception& e) {
        Log::Error("[Platform] sprite '{}': {}; drawing its colour", contentPath, e.what());
    }
    // A null result is stored as well, so a failed path is neither loaded nor logged again. The
    // map keeps ownership, and the raw pointer stays valid because entries are not removed while
    // the drawer lives.
    return sprites_.emplace(contentPath, std::move(texture)).first->second.get();
}

}  // namespace engine
