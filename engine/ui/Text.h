#pragma once
// An interface text label: the text, its colour, size and alignment inside its rectangle.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~Text() override;

    std::string text;
    // Layout units.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
