// The highlight's pieces: placing them on the screen and taking them from and back to their pools.
#include <array>

#include "core/GameObjectExtensions.h"
#include "engine/widgets/Canvas.h"
#include "tutorial/ScreenPlacement.h"
#include "tutorial/TutorialComponents.h"

namespace kel {
namespace {

// A null piece is skipped, so a highlight that got only one of its two pieces still moves and
// resizes that one.
void PlaceRect(engine::RectTransform* rect, const glm::vec2& positionScreen) {
    if (rect != nullptr) PlaceRectAtScreen(*rect, positionScreen);
}

void SizeRect(engine::RectTransform* rect, const glm::vec2& sizeDelta) {
    if (rect != nullptr) rect->sizeDelta = sizeDelta;
}

// Without a pool the result is null, and the highlight then carries an empty reference that the
// placing, sizing and releasing code passes over. Without a container the object stays under
// whatever parent the pool gave it.
engine::RectTransform* TakeRect(GameObjectPool* pool, engine::Transform* container) {
    if (pool == nullptr) return nullptr;
    engine::Transform& t = pool->GetTransform(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (container != nullptr) t.SetParent(container, false);
    return GameObjectExtensions::KelRectTransform(t.GetGameObject());
}

}  // namespace

void Highlight::SetPosScreen(const glm::vec2& positionScreen) const {
    PlaceRect(maskRect.Get(), positionScreen);
    PlaceRect(borderRect.Get(), positionScreen);
}

void Highlight::SetSize(const glm::vec2& sizeDelta) const {
    SizeRect(maskRect.Get(), sizeDelta);
    SizeRect(borderRect.Get(), sizeDelta);
}

void Highlight::SetPosSize(const HighlightPosSize& posSize) const {
    SetPosScreen(posSize.posScreen);
    SetSize(posSize.sizeDelta);
}

// Falls back to 1 for an empty canvas reference, a canvas not yet live and a factor that is not
// positive, because WorldToScreenPosSizeWithCorner divides by the result.
float Highlight::ScaleFactor() const {
    const engine::CanvasComponent* c = canvas.Get();
    const engine::Canvas* live = c != nullptr ? c->GetCanvas() : nullptr;
    return live != nullptr && live->ScaleFactor() > 0.0f ? live->ScaleFactor() : 1.0f;
}

// Expands the box into its eight corners and measures those. All eight are needed, since the
// camera's angle decides which corner lands farthest from the centre on the screen.
HighlightPosSize Highlight::WorldToScreenPosSize(const glm::vec3& center, const glm::vec3& size,
                                                 bool makeSquare, engine::CameraComponent* cam) const {
    const glm::vec3 h = size * 0.5f;
    // With center (0, 0, 0) and size (2, 4, 6) the half size h is (1, 2, 3), so the corners run
    // from (-1, -2, -3) at index 0 to (1, 2, 3) at index 7, z changing fastest.
    std::array<glm::vec3, 8> corners;
    int i = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                corners[static_cast<std::size_t>(i++)] = center + h * glm::vec3(sx, sy, sz);
    return WorldToScreenPosSizeWithCorner(center, corners, makeSquare, cam);
}

glm::vec2 Highlight::ScreenToRectLocal(const engine::CanvasComponent& canvas,
                                       const engine::RectTransform& parentRectTransform,
                                       const glm::vec2& screenPoint) {
    // Overlay and camera canvases lie on the same pixels, so the laid-out screen rectangle answers for both.
    const engine::UIRect screen = parentRectTransform.ScreenRect();
    const engine::UIRect local = parentRectTransform.GetRect();
    const engine::Canvas* live = canvas.GetCanvas();
    const float scale = live != nullptr && live->ScaleFactor() > 0.0f ? live->ScaleFactor() : 1.0f;
    // The offset from the rectangle's minimum corner is turned from pixels into canvas units, then
    // counted from the local minimum corner. With screen.x 100, scale 2 and local.x -50, a point
    // at x 300 gives (300 - 100) / 2 - 50 = 50.
    return (screenPoint - glm::vec2(screen.x, screen.y)) / scale + glm::vec2(local.x, local.y);
}

void HighlightUIComp::ShowTint(bool show) const {
    if (engine::ImageComponent* image = tint.Get()) image->GetGameObject().SetActive(show);
}

void HighlightUIComp::ShowSwipeUI(bool show, const std::string& targetString) const {
    engine::GameObject* panel = swipeUI.Get();
    if (panel == nullptr) return;
    // Switched before the child count is checked, so a panel without a second child still shows
    // and hides; only its text is left alone.
    panel->SetActive(show);
    engine::Transform& t = panel->GetTransform();
    if (t.GetChildCount() < 2) return;
    if (auto* text = t.GetChild(1).GetGameObject().GetComponent<engine::TextComponent>())
        text->SetText(targetString);
}

// Takes one piece from each pool, so each call needs a matching ReleaseHighlight. The canvas
// reference goes along because the highlight needs its scale factor to size itself.
Highlight HighlightUIComp::NewHighlight() const {
    Highlight h;
    h.maskRect = engine::Ref<engine::RectTransform>(TakeRect(maskPool.get(), maskContainer.Get()));
    h.borderRect = engine::Ref<engine::RectTransform>(TakeRect(borderPool.get(), borderContainer.Get()));
    h.canvas = canvas;
    return h;
}

// The two pieces are returned independently, so a half-filled highlight can be released too. The
// passed highlight keeps its references, and the caller must stop using it, as the pieces now
// belong to the pools again.
void HighlightUIComp::ReleaseHighlight(const Highlight& highlight) const {
    if (engine::RectTransform* r = highlight.maskRect.Get(); r != nullptr && maskPool)
        maskPool->ReleaseGameObject(r->GetGameObject());
    if (engine::RectTransform* r = highlight.borderRect.Get(); r != nullptr && borderPool)
        borderPool->ReleaseGameObject(r->GetGameObject());
}

}  // namespace kel
