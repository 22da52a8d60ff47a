#pragma once

// UIImage: a widget's image with its shape, type and fill.

#include <algorithm>
#include <string>

#include "engine/widgets/Graphic.h"

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Circle };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct UIImage : Graphic {
    std::string sprite;  // content path of the picture; empty: the built-in shape in the colour
    ImageShape shape = ImageShape::Rectangle;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1
                         // right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
