#pragma once
// The size of the screen the game draws on, in pixels. Headless runs keep the portrait reference
// size; a desktop front end sets the window's size.
namespace engine {

struct Screen {
    static constexpr int kReferenceWidth = 1248;
    static constexpr int kReferenceHeight = 2688;
    int width = kReferenceWidth;
    int height = kReferenceHeight;
    float dpi = 0.0f;
};

}  // namespace engine
