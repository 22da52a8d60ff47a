#pragma once

// The tutorial kit's components: the hand and the highlight canvas, and the kit's part of the component list.

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/GameObjectPool.h"
#include "ecs/ComponentIdManager.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// The pointing hand on a screen-space canvas; its position is a screen position in pixels.
struct TutorialHandComp {
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::ImageComponent> fingerImage;
    std::string idle;  // sprite while not pressing
    std::string down;  // sprite while pressing
    engine::Ref<engine::GameObject> clickEffect;
};

// Where a highlight goes: a screen position in pixels and a size in canvas units.
struct HighlightPosSize {
    glm::vec2 posScreen{0.0f};
    glm::vec2 sizeDelta{0.0f};
};

// One live highlight: the two pooled pieces (the bright window and its frame).
struct Highlight {
    engine::Ref<engine::RectTransform> maskRect;
    engine::Ref<engine::RectTransform> borderRect;
    engine::Ref<engine::CanvasComponent> canvas;

    void SetPosScreen(const glm::vec2& positionScreen) const;
    void SetSize(const glm::vec2& sizeDelta) const;
    void SetPosSize(const HighlightPosSize& posSize) const;

    // The window around an axis-aligned box centred at `center` with edge lengths `size`.
    HighlightPosSize WorldToScreenPosSize(const glm::vec3& center, const glm::vec3& size, bool makeSquare,
                                          engine::CameraComponent* cam = nullptr) const;
    // Centred on the projected centre, wide and high enough for the farthest projected point on either side;
    // cam nullptr is the main camera.
    template <class Points>
    HighlightPosSize WorldToScreenPosSizeWithCorner(const glm::vec3& centerWorld, const Points& pointsWorld,
                                                    bool makeSquare,
                                                    engine::CameraComponent* cam = nullptr) const;

    // The canvas's scale factor, 1 before its first layout.
    float ScaleFactor() const;
    // A screen point in the local coordinates of parentRectTransform (units of its canvas, origin at its
    // pivot).
    static glm::vec2 ScreenToRectLocal(const engine::CanvasComponent& canvas,
                                       const engine::RectTransform& parentRectTransform,
                                       const glm::vec2& screenPoint);
};

// The highlight canvas of a world: the tint, the pools of window and frame pieces, the swipe hint.
// The pools are shared, so every copy of the component hands out and takes back the same objects.
struct HighlightUIComp {
    engine::Ref<engine::CanvasComponent> canvas;
    engine::Ref<engine::ImageComponent> tint;
    std::shared_ptr<GameObjectPool> maskPool;
    std::shared_ptr<GameObjectPool> borderPool;
    engine::Ref<engine::Transform> maskContainer;
    engine::Ref<engine::Transform> borderContainer;
    engine::Ref<engine::GameObject> swipeUI;

    void ShowTint(bool show) const;
    // The swipe panel on or off, with targetString in the text element of its second child.
    void ShowSwipeUI(bool show, const std::string& targetString) const;
    Highlight NewHighlight() const;
    // Returns the pieces to their pools; a highlight is released once.
    void ReleaseHighlight(const Highlight& highlight) const;
};

using TutorialComponents = ComponentList<TutorialHandComp, HighlightUIComp>;

template <class Points>
HighlightPosSize Highlight::WorldToScreenPosSizeWithCorner(const glm::vec3& centerWorld,
                                                           const Points& pointsWorld, bool makeSquare,
                                                           engine::CameraComponent* cam) const {
    if (cam == nullptr) cam = engine::CameraComponent::GetMain();
    if (cam == nullptr) return {};
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = -std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();
    for (const glm::vec3& p : pointsWorld) {
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        minX = std::min(minX, s.x);
        minY = std::min(minY, s.y);
        maxX = std::max(maxX, s.x);
        maxY = std::max(maxY, s.y);
    }
    const glm::vec3 c = cam->WorldToScreenPoint(centerWorld);
    const float scale = ScaleFactor();
    float width = std::max(c.x - minX, maxX - c.x) * 2.0f / scale;
    float height = std::max(c.y - minY, maxY - c.y) * 2.0f / scale;
    if (makeSquare) width = height = std::max(width, height);
    return {glm::vec2(c.x, c.y), glm::vec2(width, height)};
}

}  // namespace kel
