#pragma once

// Text: a widget's text element with its font, size and alignment.

#include <string>

#include "engine/widgets/Graphic.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct Text : Graphic {
    std::string text;
    float fontSize = 36.0f;  // canvas units
    TextAlignment alignment = TextAlignment::Center;
    std::string font;  // font file; empty: the default system font
};

}  // namespace engine
