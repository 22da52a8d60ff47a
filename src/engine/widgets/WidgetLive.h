#pragma once

#include <vector>

namespace engine {

class RectTransform;
class CanvasComponent;
class ScrollRectComponent;

// Every widget component that exists (templates included); the widget pass picks the awake ones.
namespace widgetlive {
std::vector<RectTransform*>& Rects();
std::vector<CanvasComponent*>& Canvases();
std::vector<ScrollRectComponent*>& Scrolls();
}  // namespace widgetlive

}  // namespace engine
